#include "viewer/gui/scale_dlg.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/qt/dialog_units.h"
#include "platform/qt/exchange.h"
#include "viewer/resources/resource_ids.h"

namespace {

QString Id(int id) { return QStringLiteral("id%1").arg(id); }

// Lets only digits be typed into an edit; pasting and setting text are free.
class DigitsOnly final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const QString text = static_cast<QKeyEvent*>(event)->text();
      for (const QChar c : text) {
        if (c.isPrint() && !(c >= QLatin1Char('0') && c <= QLatin1Char('9'))) return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

struct RadioLayout {
  const char* text;
  int x, y, w, h;
};

constexpr RadioLayout kRadios[] = {
    {"10 сек", 17, 22, 38, 10},    {"1 Мин", 17, 40, 36, 10}, {"5 Мин", 17, 57, 36, 10},
    {"20 Мин", 18, 73, 40, 10},    {"1 Час", 17, 94, 35, 10}, {"5 Часов", 17, 111, 43, 10},
    {"20 Часов", 18, 131, 47, 10},
};

}  // namespace

CScaleDlg::CScaleDlg(platform::UserPrompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
  setObjectName(QStringLiteral("id130"));
  setWindowTitle(QStringLiteral("Масштаб"));
  setFont(platform::DialogFont());
  platform::FrameGroupBoxTitles(this);
  const platform::DialogUnits du(font());
  // Five units wider than first drawn, for the temperature frame's title.
  setFixedSize(du.Size(217, 159));

  // Frames first, so the controls inside them lie on top.
  auto* timeBox = new QGroupBox(QStringLiteral("Ось времени"), this);
  du.Place(timeBox, 7, 7, 105, 145);
  auto* tempBox = new QGroupBox(QStringLiteral("Масштаб температуры"), this);
  du.Place(tempBox, 122, 7, 88, 96);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(Id(display::IDOK));
  ok->setDefault(true);
  ok->setAutoDefault(true);
  du.Place(ok, 155, 119, 50, 14);
  connect(ok, &QPushButton::clicked, this, &CScaleDlg::accept);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(Id(display::IDCANCEL));
  cancel->setAutoDefault(false);
  du.Place(cancel, 155, 138, 50, 14);
  connect(cancel, &QPushButton::clicked, this, &CScaleDlg::reject);

  high_ = new QLineEdit(this);
  high_->setObjectName(Id(display::IDC_TEMP_HIGH));
  high_->installEventFilter(new DigitsOnly(high_));
  du.Place(high_, 132, 31, 51, 14);
  low_ = new QLineEdit(this);
  low_->setObjectName(Id(display::IDC_TEMP_LOW));
  du.Place(low_, 133, 71, 51, 14);

  auto* highLabel = new QLabel(QStringLiteral("До"), this);
  // Clear of the frame's left line, like "От" below it.
  du.Place(highLabel, 125, 18, 11, 8);
  auto* lowLabel = new QLabel(QStringLiteral("От"), this);
  du.Place(lowLabel, 125, 55, 10, 8);

  // One exclusive group: the buttons share this parent and nothing else.
  for (size_t i = 0; i < radios_.size(); ++i) {
    const RadioLayout& r = kRadios[i];
    auto* button = new QRadioButton(QString::fromUtf8(r.text), this);
    button->setObjectName(Id(display::IDC_SCALE_FIRST + static_cast<int>(i)));
    button->setAutoExclusive(true);
    button->setFocusPolicy(Qt::ClickFocus);
    du.Place(button, r.x, r.y, r.w, r.h);
    radios_[i] = button;
  }
  setTabOrder(ok, cancel);
  setTabOrder(cancel, high_);
  setTabOrder(high_, low_);
}

bool CScaleDlg::Exchange(bool toMembers) {
  return platform::ExchangeInt(high_, mTempHigh, toMembers, prompts_, display::kAppTitle) &&
         platform::ExchangeInt(low_, mTempLow, toMembers, prompts_, display::kAppTitle);
}

void CScaleDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Every run starts with only the current scale's button selected.
  for (QRadioButton* button : radios_) {
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
  }
  if (mScaleIndex >= 0 && mScaleIndex < static_cast<int>(radios_.size())) {
    radios_[static_cast<size_t>(mScaleIndex)]->setChecked(true);
  }
  Exchange(false);
}

void CScaleDlg::accept() {
  if (!Exchange(true)) return;
  for (size_t i = 0; i < radios_.size(); ++i) {
    if (radios_[i]->isChecked()) mScaleIndex = static_cast<int>(i);
  }
  // The closing exchange, as every OK does it.
  if (!Exchange(true)) return;
  QDialog::accept();
}
