/*
 * Creates and removes per-test temporary folders, reads and writes whole files as bytes, and saves
 * and restores the current directory. TempDir takes its base from TMPDIR, or from /tmp when that
 * is unset or empty, and mkdtemp replaces the six X characters with a unique suffix.
 */
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/quorrel-test-XXXXXX";
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Make everything removable again, in case a test took rights away.
  for (auto it = std::filesystem::recursive_directory_iterator(
           path_, std::filesystem::directory_options::skip_permission_denied, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // Adding owner rights to each real directory lets remove_all list and delete what it holds;
    // symlinks are passed over, and every error is swallowed through ec.
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    }
  }
  // The iterator yields only entries beneath path_, so the top folder needs its own call.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ec);
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

CurrentDirGuard::CurrentDirGuard() {
  // Called with a null buffer, getcwd allocates one, which is freed here; on failure saved_ stays
  // empty and nothing is restored.
  char* cwd = getcwd(nullptr, 0);
  if (cwd) {
    saved_ = cwd;
    free(cwd);
  }
}

CurrentDirGuard::~CurrentDirGuard() {
  if (!saved_.empty() && chdir(saved_.c_str()) != 0) {
    // Nothing sensible to do in a destructor; the next test sets its own folder.
  }
}

}  // namespace testing_support
