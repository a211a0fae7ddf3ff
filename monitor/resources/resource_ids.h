#pragma once
#include "platform/dialog_template.h"

namespace monitor {

// The monitor's resource ids, its timers and the texts that more than one of
// its files shows. Widgets carry their id as objectName "id<number>".

// The program's name: the main dialog's caption, the registry key's and the
// settings folder's name, and the caption of messages that give none of their own.
inline constexpr const char* kProgramName = "Quorrel";

// Captions of messages.
inline constexpr const char* kErrorCaption = QUORREL_TR_NOOP("Resources", "Ошибка");
inline constexpr const char* kWarningCaption = QUORREL_TR_NOOP("Resources", "Предупреждение");

// Dialogs, and the icon the about box shows.
inline constexpr int kAboutDialogId = 100;
inline constexpr int kMainDialogId = 102;
inline constexpr int kSettingsDialogId = 129;
inline constexpr int kChooserDialogId = 131;
inline constexpr int kFileNameDialogId = 132;
inline constexpr int kAboutIconId = 128;

// The standard buttons of every dialog.
inline constexpr int kOkButton = 1;
inline constexpr int kCancelButton = 2;

// Main dialog controls. Start is the dialog's OK button.
inline constexpr int kStartButton = kOkButton;
inline constexpr int kAboutCommand = 16;
inline constexpr int kSettingsButton = 1000;
inline constexpr int kChooseFolderButton = 1002;
inline constexpr int kSavingPathEdit = 1003;
inline constexpr int kCommentEdit = 1005;
inline constexpr int kShowGraphButton = 1006;
inline constexpr int kMinTEdit = 1024;
inline constexpr int kMaxTEdit = 1025;
inline constexpr int kTemperatureEdit = 1026;
inline constexpr int kStopButton = 1029;
// The status lines under the comment: the pyrometer's state, the session's figures.
inline constexpr int kDeviceStatusLabel = 1030;
inline constexpr int kSessionStatusLabel = 1031;
// Notes during a run: the text and its button (Ctrl+N), under the status lines.
inline constexpr int kNoteEdit = 1034;
inline constexpr int kNoteButton = 1035;

// File-name dialog control.
inline constexpr int kFileNameEdit = 1027;

// Connection settings dialog controls.
inline constexpr int kBaudRateCombo = 1007;
inline constexpr int kCom1Radio = 1011;
inline constexpr int kCom2Radio = 1012;
inline constexpr int kDataBitsCombo = 1022;
inline constexpr int kParityCombo = 1023;
inline constexpr int kIntervalEdit = 1028;
// The alarm limits, in °C; empty: no limit.
inline constexpr int kAlarmHighEdit = 1032;
inline constexpr int kAlarmLowEdit = 1033;

// Folder chooser controls.
inline constexpr int kFolderList = 1014;
inline constexpr int kCreateFolderButton = 1015;
inline constexpr int kCurrentFolderLabel = 1016;
inline constexpr int kNewFolderEdit = 1017;
inline constexpr int kRootCombo = 1018;
inline constexpr int kSubfolderCheck = 1019;
inline constexpr int kSubfolderEdit = 1021;

// Timers of the main dialog window.
inline constexpr int kRefreshTimer = 1;
inline constexpr int kSaveTimer = 2;
inline constexpr int kRefreshMilliseconds = 1000;

// The main dialog's messages and questions.
inline constexpr const char* kCreateFolderText =
    QUORREL_TR_NOOP("Resources", "Папка, которую вы задали не существует. Хотите ли вы её создать?");
inline constexpr const char* kChangeFolderFailedText =
    QUORREL_TR_NOOP("Resources", "Не удалось сменить папку.");
inline constexpr const char* kEarlierSessionText =
    QUORREL_TR_NOOP("Resources",
                    "Возможно, в этой папки имеются данные, снятые во время предыдущих сеансов работы. "
                    "В случае продолжения, эти данные будут потеряны. Продолжить?");
inline constexpr const char* kCommentFailedText =
    QUORREL_TR_NOOP("Resources", "Не удалось сохранить комментарий!");
inline constexpr const char* kEqualBoundsText =
    QUORREL_TR_NOOP("Resources", "Значение \"От\" не должно быть равным \"До\"!");
inline constexpr const char* kCommentNoMemoryText =
    QUORREL_TR_NOOP("Resources", "Не удаётся сохранить комментарий в файл!");
inline constexpr const char* kCreateFolderFailedText =
    QUORREL_TR_NOOP("Resources", "Не удалось создать папку");
inline constexpr const char* kThreadFailedText =
    QUORREL_TR_NOOP("Resources", "Не удалось запустить чтение порта, запись не начата.");
inline constexpr const char* kMoveFailedText =
    QUORREL_TR_NOOP("Resources", "Не удалось перенести данные предыдущего сеанса, запись не начата. Файл");
inline constexpr const char* kMovedAsideText =
    QUORREL_TR_NOOP("Resources", "Данные предыдущего сеанса перенесены в папку");
inline constexpr const char* kSaveFailedText = QUORREL_TR_NOOP("Resources", "Не удалось сохранить данные");
// Why a data file's name was refused, on the message's second line.
inline constexpr const char* kLinkInTheWayText =
    QUORREL_TR_NOOP("Resources", "на этом месте символическая ссылка, она оставлена как есть");
inline constexpr const char* kHardLinkInTheWayText =
    QUORREL_TR_NOOP("Resources", "у этого файла есть другие жёсткие ссылки, он оставлен как есть");
inline constexpr const char* kNotAFileInTheWayText =
    QUORREL_TR_NOOP("Resources", "на этом месте не обычный файл, он оставлен как есть");
// The last save of a session failed: Retry saves again, Cancel drops the readings.
inline constexpr const char* kLastSaveFailedText =
    QUORREL_TR_NOOP("Resources",
                    "Не удалось сохранить данные. Повторить попытку? "
                    "При отмене несохранённые показания будут потеряны.");

// Notes during a run.
inline constexpr const char* kNoteLabelText = QUORREL_TR_NOOP("Resources", "Заметка");
inline constexpr const char* kNoteButtonText = QUORREL_TR_NOOP("Resources", "Записать (Ctrl+N)");
inline constexpr const char* kNoteFailedText = QUORREL_TR_NOOP(
    "Resources",
    "Не удалось записать заметку в файл notes. Заметка сохранена в памяти, запись будет повторена.");
inline constexpr const char* kNotesWrittenAgainText =
    QUORREL_TR_NOOP("Resources", "Заметки, ожидавшие записи, записаны в файл notes.");

// Alarm limits: a notice, nothing is driven.
inline constexpr const char* kAlarmHighLabelText =
    QUORREL_TR_NOOP("Resources", "Верхняя граница тревоги, °C");
inline constexpr const char* kAlarmLowLabelText = QUORREL_TR_NOOP("Resources", "Нижняя граница тревоги, °C");
inline constexpr const char* kAlarmNoLimitTip = QUORREL_TR_NOOP("Resources", "Пусто — без границы");
inline constexpr const char* kAlarmLimitNumberText =
    QUORREL_TR_NOOP("Resources", "Граница тревоги должна быть числом или пустой строкой.");
inline constexpr const char* kAlarmLimitRangeText =
    QUORREL_TR_NOOP("Resources", "Граница тревоги должна лежать между -273.15 и 100000 °C.");
inline constexpr const char* kAlarmLimitOrderText =
    QUORREL_TR_NOOP("Resources", "Верхняя граница тревоги должна быть выше нижней.");
inline constexpr const char* kLimitsFailedText =
    QUORREL_TR_NOOP("Resources", "Не удалось сохранить границы тревоги в файл limits!");
// The notification's title and texts; %s the temperature and the limit as "%.1f".
inline constexpr const char* kAlarmTitleText = QUORREL_TR_NOOP("Resources", "Quorrel: тревога");
inline constexpr const char* kAlarmHighText =
    QUORREL_TR_NOOP("Resources", "Температура %s °C выше верхней границы %s °C");
inline constexpr const char* kAlarmLowText =
    QUORREL_TR_NOOP("Resources", "Температура %s °C ниже нижней границы %s °C");
inline constexpr const char* kAlarmClearedText =
    QUORREL_TR_NOOP("Resources", "Температура %s °C снова в пределах границ");

// The dialogs as their resources describe them: the controls in the order Tab
// follows, positions in dialog units. Positions and sizes that differ from the
// first drawing make room for texts in our dialog font.
inline constexpr int kDeviceCombo = 1036;
inline constexpr int kDeviceRefreshButton = 1037;

namespace resources {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using platform::kNoControlId;
inline constexpr int kNone = kNoControlId;

inline constexpr ControlTemplate kMainDialogControls[] = {
    {kChooseFolderButton, ControlKind::PushButton, QUORREL_TR_NOOP("Resources", "&Выбор папки..."), 7, 7, 85,
     14, platform::kNoAutoDefault},
    {kSavingPathEdit, ControlKind::Edit, "", 103, 7, 210, 15, platform::kNoStyle, nullptr, kNone, nullptr,
     QUORREL_TR_NOOP("Resources", "Папка протоколов")},
    {kNone, ControlKind::Label, QUORREL_TR_NOOP("Resources", "Температура"), 17, 30, 46, 8,
     platform::kNoStyle, nullptr, kTemperatureEdit},
    // Wider than the 40 units first drawn: "1285.400000" shows whole, left of the graph group.
    {kTemperatureEdit, ControlKind::Edit, "", 67, 28, 52, 14, platform::kReadOnly},
    {kNone, ControlKind::GroupBox, QUORREL_TR_NOOP("Resources", "График"), 122, 25, 191, 26},
    {kNone, ControlKind::Label, QUORREL_TR_NOOP("Resources", "От"), 125, 39, 10, 8, platform::kNoStyle,
     nullptr, kMinTEdit},
    {kMinTEdit, ControlKind::Edit, "", 137, 36, 40, 12},
    // The raised small "o" and the "C" beside it make a degree sign.
    {kNone, ControlKind::Label, "o", 177, 33, 8, 7, platform::kSmallFont, nullptr, kNone, nullptr, "°"},
    {kNone, ControlKind::Label, "C", 181, 39, 8, 8, platform::kNoStyle, nullptr, kNone, nullptr, "°C"},
    {kNone, ControlKind::Label, QUORREL_TR_NOOP("Resources", "До"), 201, 39, 11, 8, platform::kNoStyle,
     nullptr, kMaxTEdit},
    {kMaxTEdit, ControlKind::Edit, "", 215, 36, 41, 12, platform::kDigitsOnly},
    // Right of where first drawn, clear of the edit before it.
    {kNone, ControlKind::Label, "o", 257, 33, 8, 8, platform::kSmallFont, nullptr, kNone, nullptr, "°"},
    {kNone, ControlKind::Label, "C", 259, 40, 9, 8, platform::kNoStyle, nullptr, kNone, nullptr, "°C"},
    {kShowGraphButton, ControlKind::PushButton, QUORREL_TR_NOOP("Resources", "&Показ"), 271, 34, 36, 14,
     platform::kNoAutoDefault},
    {kNone, ControlKind::Label, QUORREL_TR_NOOP("Resources", "Комментарий"), 7, 46, 53, 8, platform::kNoStyle,
     nullptr, kCommentEdit},
    {kCommentEdit, ControlKind::MultiLineEdit, "", 7, 55, 219, 100,
     platform::kVerticalScroll | platform::kTabToNext},
    // Below the controls first drawn: the two status lines.
    {kDeviceStatusLabel, ControlKind::Label, "", 7, 160, 306, 9},
    {kSessionStatusLabel, ControlKind::Label, "", 7, 171, 306, 9},
    // A note during the run: its field under the status lines, its button under Cancel.
    {kNone, ControlKind::Label, kNoteLabelText, 7, 187, 30, 8, platform::kNoStyle, nullptr, kNoteEdit},
    {kNoteEdit, ControlKind::Edit, "", 39, 185, 187, 14},
    {kNoteButton, ControlKind::PushButton, kNoteButtonText, 234, 185, 79, 14,
     platform::kDisabled | platform::kNoAutoDefault},
    {kStartButton, ControlKind::DefaultButton, "OK(&Start)", 234, 79, 79, 14, platform::kNoAutoDefault},
    {kStopButton, ControlKind::PushButton, "S&top", 234, 101, 79, 14,
     platform::kDisabled | platform::kNoAutoDefault},
    {kSettingsButton, ControlKind::PushButton, QUORREL_TR_NOOP("Resources", "&Настройки"), 234, 121, 79, 14,
     platform::kNoAutoDefault},
    {kCancelButton, ControlKind::PushButton, "Cancel", 234, 141, 79, 14, platform::kNoAutoDefault},
    // The about command also has a small button of its own in the free corner.
    {kAboutCommand, ControlKind::PushButton, "?", 299, 58, 14, 14, platform::kNoAutoDefault, nullptr, kNone,
     "About Quorrel"},
};
// Taller than first drawn, for the two status lines and the note row.
inline constexpr DialogTemplate kMainDialog{kMainDialogId, "Quorrel", 320, 204, kMainDialogControls};

inline constexpr ControlTemplate kSettingsDialogControls[] = {
    {kNone, ControlKind::GroupBox, QUORREL_TR_NOOP("Resources", "Соединение"), 7, 7, 171, 94},
    {kNone, ControlKind::GroupBox, QUORREL_TR_NOOP("Resources", "Порт"), 15, 17, 59, 74},
    {kCom1Radio, ControlKind::RadioButton, "COM1", 27, 28, 36, 10},
    {kCom2Radio, ControlKind::RadioButton, "COM2", 29, 66, 36, 10},
    // A little wider than first drawn, for our font.
    {kNone, ControlKind::Label, QUORREL_TR_NOOP("Resources", "&Скорость передачи"), 83, 13, 72, 8,
     platform::kNoStyle, nullptr, kBaudRateCombo},
    // One unit lower than first drawn: the label above ends at 21.
    {kBaudRateCombo, ControlKind::ComboBox, "", 84, 21, 80, 13},
    // Data bits and parity are fixed by the link; their boxes stay hidden.
    {kNone, ControlKind::Label, QUORREL_TR_NOOP("Resources", "Биты данных"), 83, 40, 45, 8,
     platform::kHidden},
    {kDataBitsCombo, ControlKind::ComboBox, "", 84, 48, 81, 13, platform::kHidden},
    {kNone, ControlKind::Label, QUORREL_TR_NOOP("Resources", "Чётность"), 82, 68, 33, 8, platform::kHidden},
    {kParityCombo, ControlKind::ComboBox, "", 82, 77, 84, 12, platform::kHidden},
    {kNone, ControlKind::Label, QUORREL_TR_NOOP("Resources", "&Промежуток между сохранениями данных (сек)"),
     193, 46, 74, 25, platform::kWordWrap, nullptr, kIntervalEdit},
    {kIntervalEdit, ControlKind::Edit, "", 195, 73, 68, 12, platform::kDigitsOnly},
    {kOkButton, ControlKind::DefaultButton, "OK", 237, 7, 50, 14},
    {kCancelButton, ControlKind::PushButton, "Cancel", 237, 28, 50, 14},
    // The device row sits below the connection settings proper.
    {kNone, ControlKind::Label, QUORREL_TR_NOOP("Resources", "&Устройство:"), 7, 112, 42, 8,
     platform::kNoStyle, nullptr, kDeviceCombo},
    {kDeviceCombo, ControlKind::ComboBox, "", 50, 110, 181, 13, platform::kNoStyle, "devicePath", kNone,
     QUORREL_TR_NOOP("Resources",
                     "Последовательный порт для выбранного номера; пусто — /dev/ttyS0 или /dev/ttyS1")},
    {kDeviceRefreshButton, ControlKind::PushButton, QUORREL_TR_NOOP("Resources", "&Обновить"), 237, 109, 50,
     14, platform::kNoAutoDefault, "deviceRefresh"},
    // The alarm limits below the device row.
    {kNone, ControlKind::Label, kAlarmHighLabelText, 7, 131, 120, 8, platform::kNoStyle, nullptr,
     kAlarmHighEdit},
    {kAlarmHighEdit, ControlKind::Edit, "", 130, 129, 50, 12, platform::kNoStyle, nullptr, kNone,
     kAlarmNoLimitTip},
    {kNone, ControlKind::Label, kAlarmLowLabelText, 7, 147, 120, 8, platform::kNoStyle, nullptr,
     kAlarmLowEdit},
    {kAlarmLowEdit, ControlKind::Edit, "", 130, 145, 50, 12, platform::kNoStyle, nullptr, kNone,
     kAlarmNoLimitTip},
};
inline constexpr DialogTemplate kSettingsDialog{kSettingsDialogId, QUORREL_TR_NOOP("Resources", "Настройки"),
                                                294, 164, kSettingsDialogControls};

inline constexpr ControlTemplate kChooserDialogControls[] = {
    {kNone, ControlKind::Label, QUORREL_TR_NOOP("Resources", "Текущая папка"), 7, 7, 55, 9},
    {kSubfolderCheck, ControlKind::CheckBox, QUORREL_TR_NOOP("Resources", "в подпапку"), 67, 7, 53, 10},
    {kSubfolderEdit, ControlKind::Edit, "", 125, 7, 81, 13, platform::kReadOnly, nullptr, kNone, nullptr,
     QUORREL_TR_NOOP("Resources", "Имя подпапки")},
    {kCurrentFolderLabel, ControlKind::Label, "Static", 7, 23, 199, 8},
    {kFolderList, ControlKind::ListBox, "", 7, 37, 140, 98, platform::kNoStyle, nullptr, kNone, nullptr,
     QUORREL_TR_NOOP("Resources", "Папки")},
    {kNone, ControlKind::Label, QUORREL_TR_NOOP("Resources", "Сменить диск"), 149, 37, 50, 8,
     platform::kNoStyle, nullptr, kRootCombo},
    {kRootCombo, ControlKind::ComboBox, "", 155, 50, 51, 12},
    {kOkButton, ControlKind::DefaultButton, "OK", 155, 104, 51, 14},
    {kCancelButton, ControlKind::PushButton, "Cancel", 156, 121, 50, 14, platform::kNoAutoDefault},
    {kCreateFolderButton, ControlKind::PushButton, QUORREL_TR_NOOP("Resources", "Создать папку"), 7, 140, 54,
     15, platform::kNoAutoDefault},
    {kNewFolderEdit, ControlKind::Edit, "", 67, 142, 139, 13, platform::kNoStyle, nullptr, kNone, nullptr,
     QUORREL_TR_NOOP("Resources", "Имя новой папки")},
};
inline constexpr DialogTemplate kChooserDialog{kChooserDialogId,
                                               QUORREL_TR_NOOP("Resources", "Выбор папки протоколов"), 213,
                                               162, kChooserDialogControls};

inline constexpr ControlTemplate kFileNameDialogControls[] = {
    // Ends where the label below begins (first drawn one unit into it).
    {kNone, ControlKind::Label,
     QUORREL_TR_NOOP(
         "Resources",
         "Не могу создать очередной файл, так как количество записанных файлов превышает 10000. Если вы не "
         "хотите потерять данные, необходимо ввести имя файла для сохранения и нажать Ok. "),
     7, 7, 117, 58, platform::kWordWrap | platform::kAlignTop},
    {kNone, ControlKind::Label, QUORREL_TR_NOOP("Resources", "Имя файла"), 7, 65, 39, 8, platform::kNoStyle,
     nullptr, kFileNameEdit},
    {kFileNameEdit, ControlKind::Edit, "", 7, 76, 172, 12},
    {kOkButton, ControlKind::DefaultButton, "OK", 129, 7, 50, 14},
    {kCancelButton, ControlKind::PushButton, "Cancel", 129, 24, 50, 14},
};
inline constexpr DialogTemplate kFileNameDialog{kFileNameDialogId, "Dialog", 186, 95,
                                                kFileNameDialogControls};

// The version line's text is the program's version, set when the box is made.
inline constexpr const char* kAboutVersionName = "version";
inline constexpr ControlTemplate kAboutDialogControls[] = {
    {kAboutIconId, ControlKind::Icon, "", 11, 17, 20, 20, platform::kAlignTop},
    {kNone, ControlKind::Label, "Quorrel Version", 40, 10, 119, 8, platform::kNoStyle, kAboutVersionName},
    {kNone, ControlKind::Label, "Pyrometer temperature monitor", 40, 25, 119, 8},
    {kOkButton, ControlKind::DefaultButton, "OK", 178, 7, 50, 14},
};
inline constexpr DialogTemplate kAboutDialog{kAboutDialogId, "About Quorrel", 235, 55, kAboutDialogControls};

}  // namespace resources

}  // namespace monitor
