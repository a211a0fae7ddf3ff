#pragma once
#include <string>

#include "platform/text_translation.h"
#include "platform/user_prompts.h"

// Browsing as both programs' folder dialogs do it: the folder shown is the
// process's current directory, moved by the entries of the dialog's folder
// list ("[name]", "[..]") and drive box ("[-root-]", see dir_listing.h).
namespace platform {

// Shown when the drive box's root cannot be entered, followed by the root.
inline constexpr const char* kCannotChangeDriveText =
    QUORREL_TR_NOOP("platform::FolderBrowsing", "Не могу сменить диск на ");

// A name inside the folder dir; dir "" (a current directory that could not
// be read) leaves the name relative to the current directory.
std::string Inside(const std::string& dir, const std::string& name);

// A double click on a folder list entry of the folder shown: enters that
// folder, or stays silently where it is when it cannot. Returns the current
// directory afterwards.
std::string EnterListedFolder(const std::string& shown, const std::string& entry);

// A root picked in the drive box: moves there, or says that it cannot
// (kCannotChangeDriveText and the root, a warning) and stays. Returns the
// current directory afterwards.
std::string ChangeDrive(const std::string& entry, UserPrompts& prompts);

// The drive box's entry for the root that holds dir: the home folder for
// the home folder and anything inside it, "[-/-]" otherwise.
std::string DriveEntryFor(const std::string& dir);

}  // namespace platform
