#pragma once
#include <string>
#include <vector>

// Folder and drive listings in the bracketed formats of the folder dialogs:
// "[name]" for a folder, "[..]" for the parent, "[-x-]" for a drive, where a
// "drive" here is a file system root: "/" and the user's home folder.
namespace platform {

// Subfolders of dir as "[name]", with "[..]" first unless dir is "/";
// sorted without regard to case; hidden folders (a leading dot) left out.
std::vector<std::string> ListSubfolders(const std::string& dir);

// The roots a user can jump to: "[-/-]" and "[-<home>-]".
std::vector<std::string> ListRoots();

// Leading "[" and trailing "]" removed: "[name]" gives "name", "[..]" "..".
std::string TrimFolderEntry(std::string entry);

// Leading "[" then "-", trailing "]" then "-" removed: "[-/home/a-]" gives "/home/a".
std::string TrimDriveEntry(std::string entry);

// The process's current directory ("" if it cannot be read).
std::string CurrentDirectory();
bool SetCurrentDirectory(const std::string& dir);

// The user's home folder, the stand-in for "C:\".
std::string HomeFolder();

}  // namespace platform
