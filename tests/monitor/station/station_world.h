/*
 * Gives quorrel-record a private folder tree under root and starts it there as a ChildProcess. The
 * constructor must run first, so the config, state and run folders exist before Run starts a
 * child. Run puts QUORREL_RECORD_PATH in front of the arguments and starts the child in root, with
 * output in root/output and the environment from Environment. That environment points the XDG
 * folders and HOME into root and sets the display variables and QUORREL_COM1 to empty strings.
 */
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/faults/child_process.h"

namespace testing_support {

// quorrel-record in a child process with a home, settings and state folder
// of its own under root, and no display at all.
struct StationWorld {
  explicit StationWorld(std::string root) : root(std::move(root)) {
    std::filesystem::create_directories(this->root + "/config");
    std::filesystem::create_directories(this->root + "/state");
    std::filesystem::create_directories(this->root + "/run");
    // The runtime folder gets owner read, write and execute only, and every other permission bit
    // is cleared.
    std::filesystem::permissions(this->root + "/run", std::filesystem::perms::owner_all);
  }
  std::string Log() const { return root + "/log"; }
  std::vector<std::pair<std::string, std::string>> Environment() const {
    return {{"XDG_CONFIG_HOME", root + "/config"},
            {"XDG_STATE_HOME", root + "/state"},
            {"XDG_RUNTIME_DIR", root + "/run"},
            {"HOME", root},
            {"DISPLAY", ""},
            {"WAYLAND_DISPLAY", ""},
            {"QT_QPA_PLATFORM", ""},
            {"QUORREL_COM1", ""}};
  }
  std::unique_ptr<ChildProcess> Run(std::vector<std::string> args,
                                    const std::vector<int>& ignored = {}) const {
    args.insert(args.begin(), QUORREL_RECORD_PATH);
    return std::make_unique<ChildProcess>(args, root, Environment(), root + "/output", ignored);
  }

  std::string root;
};

}  // namespace testing_support
