// solvanta-cli csv FOLDER [-o FILE] [--iso] [--elapsed] [--notes]: one line
// per reading, in load order.
#include <cstdio>
#include <ostream>

#include "tools/solvanta-cli/folder_load.h"
#include "tools/solvanta-cli/subcommands.h"
#include "tools/solvanta-cli/text_out.h"
#include "viewer/core/export/csv_export.h"

namespace solvanta_cli {

int RunCsv(const Args& args) {
  std::string folder;
  std::string outputPath;
  bool haveFolder = false;
  viewer_export::CsvOptions options;
  bool notes = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--iso") {
      options.isoTimes = true;
    } else if (args[i] == "--elapsed") {
      options.elapsed = true;
    } else if (args[i] == "--notes") {
      notes = true;
    } else if (args[i] == "-o" || args[i] == "--output") {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "solvanta-cli csv: %s needs a file name\n", args[i].c_str());
        return kExitUsage;
      }
      outputPath = args[++i];
    } else if (!haveFolder && (args[i].empty() || args[i][0] != '-')) {
      folder = args[i];
      haveFolder = true;
    } else {
      std::fprintf(stderr, "solvanta-cli csv: unexpected argument \"%s\"\n", args[i].c_str());
      return kExitUsage;
    }
  }
  if (!haveFolder) {
    std::fprintf(stderr, "usage: solvanta-cli csv FOLDER [-o FILE] [--iso] [--elapsed] [--notes]\n");
    return kExitUsage;
  }

  // Made first, so a bad output path fails before a long load; it replaces
  // the file of that name only once written whole.
  Output out;
  if (!out.Open(outputPath)) return kExitOutput;
  const FolderLoad load = LoadFolder(folder);
  if (load.exitCode == kExitNoLog) {
    out.Abandon();
    return load.exitCode;
  }
  OutputStreamBuf buffer(out);
  std::ostream stream(&buffer);
  // Memory running out while writing is the program's exit, not a short file.
  stream.exceptions(std::ios::badbit);
  if (notes) options.notes = &load.doc.m_runFiles.notes;
  viewer_export::WriteCsv(load.doc, options, stream);
  if (!out.Close()) return load.exitCode != kExitOk ? load.exitCode : kExitOutput;
  return load.exitCode;
}

}  // namespace solvanta_cli
