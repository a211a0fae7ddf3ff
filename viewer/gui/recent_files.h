#pragma once
#include <QSettings>
#include <QString>
#include <QStringList>

// The recent-file list kept with the program's profile settings: the newest
// first, each path once, at most `size` entries, stored as "File1".."FileN"
// in the group "Recent File List".
class RecentFileList {
 public:
  explicit RecentFileList(int size = 4);

  // Reads the list from the settings.
  void Load(QSettings& settings);
  // Puts path first and writes the list back.
  void Add(const QString& path, QSettings& settings);

  const QStringList& Entries() const { return entries_; }

 private:
  void Save(QSettings& settings) const;

  int size_;
  QStringList entries_;
};
