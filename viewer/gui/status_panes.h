#pragma once
#include <QString>
#include <QWidget>

// The status bar's message pane: one line of text where a tab starts a
// centred part and a second tab a right-aligned part.
class MessagePane final : public QWidget {
  Q_OBJECT

 public:
  explicit MessagePane(QWidget* parent = nullptr);
  void SetText(const QString& text);
  const QString& text() const { return text_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

// A key indicator pane ("CAP", "NUM", "SCRL"): shows its text while the key
// is locked on, and stays blank otherwise.
class KeyIndicatorPane final : public QWidget {
  Q_OBJECT

 public:
  KeyIndicatorPane(const QString& text, QWidget* parent = nullptr);
  void SetOn(bool on);
  const QString& text() const { return text_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  bool on_ = false;
};
