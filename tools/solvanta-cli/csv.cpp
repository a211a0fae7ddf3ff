// solvanta-cli csv FOLDER [-o FILE]: one line per reading, in load order.
#include <cstdio>

#include "tools/solvanta-cli/folder_load.h"
#include "tools/solvanta-cli/subcommands.h"
#include "tools/solvanta-cli/text_out.h"

namespace solvanta_cli {

int RunCsv(const Args& args) {
  std::string folder;
  std::string outputPath;
  bool haveFolder = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" || args[i] == "--output") {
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
    std::fprintf(stderr, "usage: solvanta-cli csv FOLDER [-o FILE]\n");
    return kExitUsage;
  }

  // Created first, so a bad output path fails before a long load.
  Output out;
  if (!out.Open(outputPath)) return kExitOutput;
  const FolderLoad load = LoadFolder(folder);
  if (load.exitCode == kExitNoLog) {
    out.Close();
    return load.exitCode;
  }
  std::string& text = out.buffer();
  text += "time,temperature\n";
  const CSolvantaDoc& doc = load.doc;
  logformat::BreakDownCache cache;
  for (size_t i = 0; i < doc.ReadingCount(); ++i) {
    AppendDateTime(text, doc.LocalTimeAt(i, cache));
    text += ',';
    AppendNumber(text, doc.TemperatureAt(i));
    text += '\n';
    out.FlushIfFull();
  }
  if (!out.Close()) return load.exitCode != kExitOk ? load.exitCode : kExitOutput;
  return load.exitCode;
}

}  // namespace solvanta_cli
