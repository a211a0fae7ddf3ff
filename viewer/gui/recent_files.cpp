/*
 * Holds the recent list in memory and mirrors it to the settings. Load rebuilds it from
 * File1..FileN, and Add reorders it and saves it at once.
 */
#include "viewer/gui/recent_files.h"

namespace {
const QString kGroup = QStringLiteral("Recent File List");
QString Key(int i) { return QStringLiteral("File%1").arg(i + 1); }
}  // namespace

RecentFileList::RecentFileList(int size) : size_(size) {}

void RecentFileList::Load(QSettings& settings) {
  entries_.clear();
  settings.beginGroup(kGroup);
  for (int i = 0; i < size_; ++i) {
    const QString path = settings.value(Key(i)).toString();
    // Empty keys and repeated paths are skipped, so a hand-edited profile still yields distinct
    // entries.
    if (!path.isEmpty() && !entries_.contains(path)) entries_.append(path);
  }
  settings.endGroup();
}

void RecentFileList::Add(const QString& path, QSettings& settings) {
  // Removing the path first moves an existing entry to the front instead of duplicating it.
  entries_.removeAll(path);
  entries_.prepend(path);
  while (entries_.size() > size_) entries_.removeLast();
  Save(settings);
}

void RecentFileList::Save(QSettings& settings) const {
  settings.beginGroup(kGroup);
  // Keys past the list's end are removed, so a shorter list leaves no stale FileN behind.
  for (int i = 0; i < size_; ++i) {
    if (i < entries_.size())
      settings.setValue(Key(i), entries_[i]);
    else
      settings.remove(Key(i));
  }
  settings.endGroup();
  settings.sync();
}
