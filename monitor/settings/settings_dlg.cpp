#include "monitor/settings/settings_dlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

#include "monitor/settings/settings_store.h"
#include "platform/qt/command_guard.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/exchange.h"

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

void ExchangeComboText(QComboBox* combo, std::string& value, bool toMembers) {
  if (toMembers) value = combo->currentText().toStdString();
  else combo->setEditText(QString::fromStdString(value));
}

QComboBox* MakeCombo(QWidget* parent, const char* id) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(id));
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  return combo;
}

}  // namespace

CSettingsDlg::CSettingsDlg(platform::UserPrompts& prompts) : prompts_(prompts) {
  setObjectName(QStringLiteral("id129"));
  setWindowTitle(Text("Настройки"));
  setFont(platform::DialogFont());
  platform::FrameGroupBoxTitles(this);
  const platform::DialogUnits du(font());
  setFixedSize(du.Size(294, 108));

  du.Place(new QGroupBox(Text("Соединение"), this), 7, 7, 171, 94);
  du.Place(new QGroupBox(Text("Порт"), this), 15, 17, 59, 74);

  com1_ = new QRadioButton(QStringLiteral("COM1"), this);
  com1_->setObjectName(QStringLiteral("id1011"));
  du.Place(com1_, 27, 28, 36, 10);
  com2_ = new QRadioButton(QStringLiteral("COM2"), this);
  com2_->setObjectName(QStringLiteral("id1012"));
  du.Place(com2_, 29, 66, 36, 10);

  // A little wider than first drawn, for our font.
  du.Place(new QLabel(Text("Скорость передачи"), this), 83, 13, 72, 8);
  baudCombo_ = MakeCombo(this, "id1007");
  for (const char* rate : settings::kBaudRateList) baudCombo_->addItem(QString::fromLatin1(rate));
  // One unit lower than first drawn: the label above ends at 21.
  du.Place(baudCombo_, 84, 21, 80, 13);

  // Data bits and parity are fixed by the link; their boxes stay hidden.
  auto* dataBitsLabel = new QLabel(Text("Биты данных"), this);
  du.Place(dataBitsLabel, 83, 40, 45, 8);
  dataBitsCombo_ = MakeCombo(this, "id1022");
  du.Place(dataBitsCombo_, 84, 48, 81, 13);
  auto* parityLabel = new QLabel(Text("Чётность"), this);
  du.Place(parityLabel, 82, 68, 33, 8);
  parityCombo_ = MakeCombo(this, "id1023");
  du.Place(parityCombo_, 82, 77, 84, 12);
  for (QWidget* hidden : {static_cast<QWidget*>(dataBitsLabel), static_cast<QWidget*>(dataBitsCombo_),
                          static_cast<QWidget*>(parityLabel), static_cast<QWidget*>(parityCombo_)}) {
    hidden->setVisible(false);
  }

  auto* intervalLabel = new QLabel(Text("Промежуток между сохранениями данных (сек)"), this);
  intervalLabel->setWordWrap(true);
  du.Place(intervalLabel, 193, 46, 74, 25);
  intervalEdit_ = new QLineEdit(this);
  intervalEdit_->setObjectName(QStringLiteral("id1028"));
  intervalEdit_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), intervalEdit_));
  du.Place(intervalEdit_, 195, 73, 68, 12);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("id1"));
  ok->setDefault(true);
  du.Place(ok, 237, 7, 50, 14);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("id2"));
  du.Place(cancel, 237, 28, 50, 14);
  connect(ok, &QPushButton::clicked, this, &CSettingsDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CSettingsDlg::reject);
}

bool CSettingsDlg::DoDataExchange(bool toMembers) {
  ExchangeComboText(baudCombo_, m_baudText, toMembers);
  if (!platform::ExchangeInt(intervalEdit_, m_timeBetweenSaving, toMembers, prompts_,
                             settings::kProgramName)) {
    return false;
  }
  ExchangeComboText(dataBitsCombo_, m_dataBitsText, toMembers);
  ExchangeComboText(parityCombo_, m_parityText, toMembers);
  return true;
}

void CSettingsDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  platform::RunCommand(prompts_, settings::kProgramName, [this] {
    settings::PrepareForShowing(*this);
    (m_portNumber == 1 ? com1_ : com2_)->setChecked(true);
    DoDataExchange(false);
  });
}

void CSettingsDlg::accept() {
  platform::RunCommand(prompts_, settings::kProgramName, [this] {
    // The interval is taken only when the dialog closes with it.
    const int interval = m_timeBetweenSaving;
    DoDataExchange(true);  // a bad interval is reported; the speed is checked all the same
    // A refused speed or interval keeps the dialog open with its message.
    if (settings::AcceptSpeedAndPort(*this, com2_->isChecked(), prompts_) && DoDataExchange(true)) {
      const int typed = m_timeBetweenSaving;
      m_timeBetweenSaving = interval;
      if (settings::AcceptInterval(*this, typed, prompts_)) QDialog::accept();
      return;
    }
    m_timeBetweenSaving = interval;
  });
}
