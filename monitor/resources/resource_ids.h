#pragma once

namespace monitor {

// The monitor's resource ids, its timers and the texts that more than one of
// its files shows. Widgets carry their id as objectName "id<number>".

// The program's name: the main dialog's caption, the registry key's and the
// settings folder's name, and the caption of messages that give none of their own.
inline constexpr const char* kProgramName = "Quorrel";

// Captions of messages.
inline constexpr const char* kErrorCaption = "Ошибка";
inline constexpr const char* kWarningCaption = "Предупреждение";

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
    "Папка, которую вы задали не существует. Хотите ли вы её создать?";
inline constexpr const char* kChangeFolderFailedText = "Не удалось сменить папку.";
inline constexpr const char* kEarlierSessionText =
    "Возможно, в этой папки имеются данные, снятые во время предыдущих сеансов работы. "
    "В случае продолжения, эти данные будут потеряны. Продолжить?";
inline constexpr const char* kCommentFailedText = "Не удалось сохранить комментарий!";
inline constexpr const char* kEqualBoundsText = "Значение \"От\" не должно быть равным \"До\"!";
inline constexpr const char* kCommentNoMemoryText = "Не удаётся сохранить комментарий в файл!";
inline constexpr const char* kCreateFolderFailedText = "Не удалось создать папку";
inline constexpr const char* kThreadFailedText = "Не удалось запустить чтение порта, запись не начата.";
inline constexpr const char* kMoveFailedText =
    "Не удалось перенести данные предыдущего сеанса, запись не начата. Файл";
inline constexpr const char* kMovedAsideText = "Данные предыдущего сеанса перенесены в папку";
inline constexpr const char* kSaveFailedText = "Не удалось сохранить данные";
// Why a data file's name was refused, on the message's second line.
inline constexpr const char* kLinkInTheWayText = "на этом месте символическая ссылка, она оставлена как есть";
inline constexpr const char* kHardLinkInTheWayText =
    "у этого файла есть другие жёсткие ссылки, он оставлен как есть";
inline constexpr const char* kNotAFileInTheWayText = "на этом месте не обычный файл, он оставлен как есть";
// The last save of a session failed: Retry saves again, Cancel drops the readings.
inline constexpr const char* kLastSaveFailedText =
    "Не удалось сохранить данные. Повторить попытку? "
    "При отмене несохранённые показания будут потеряны.";

// Notes during a run.
inline constexpr const char* kNoteLabelText = "Заметка";
inline constexpr const char* kNoteButtonText = "Записать (Ctrl+N)";
inline constexpr const char* kNoteFailedText =
    "Не удалось записать заметку в файл notes. Заметка сохранена в памяти, запись будет повторена.";
inline constexpr const char* kNotesWrittenAgainText = "Заметки, ожидавшие записи, записаны в файл notes.";

// Alarm limits: a notice, nothing is driven.
inline constexpr const char* kAlarmHighLabelText = "Верхняя граница тревоги, °C";
inline constexpr const char* kAlarmLowLabelText = "Нижняя граница тревоги, °C";
inline constexpr const char* kAlarmLimitNumberText = "Граница тревоги должна быть числом или пустой строкой.";
inline constexpr const char* kAlarmLimitRangeText =
    "Граница тревоги должна лежать между -273.15 и 100000 °C.";
inline constexpr const char* kAlarmLimitOrderText = "Верхняя граница тревоги должна быть выше нижней.";
inline constexpr const char* kLimitsFailedText = "Не удалось сохранить границы тревоги в файл limits!";
// The notification's title and texts; %s the temperature and the limit as "%.1f".
inline constexpr const char* kAlarmTitleText = "Quorrel: тревога";
inline constexpr const char* kAlarmHighText = "Температура %s °C выше верхней границы %s °C";
inline constexpr const char* kAlarmLowText = "Температура %s °C ниже нижней границы %s °C";
inline constexpr const char* kAlarmClearedText = "Температура %s °C снова в пределах границ";

}  // namespace monitor
