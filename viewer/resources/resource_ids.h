#pragma once
#include "platform/dialog_template.h"

// The viewer's command and control ids and its fixed texts, for every layer
// of the viewer (data and display alike). Widgets carry their id as
// objectName "id<number>".
namespace display {

// Commands.
inline constexpr int ID_VIEW_SCALE = 32771;
inline constexpr int ID_FILE_OPENDIR = 32773;
inline constexpr int ID_CURSOR_LEFT = 32776;
inline constexpr int ID_CURSOR_RIGHT = 32777;
// Beyond the original program: the second cursor, navigation keys, reload,
// follow and export.
inline constexpr int ID_FILE_RELOAD = 32778;
inline constexpr int ID_VIEW_FOLLOW = 32779;
inline constexpr int ID_FILE_EXPORT_CSV = 32780;
inline constexpr int ID_FILE_EXPORT_SPAN_CSV = 32781;
inline constexpr int ID_FILE_EXPORT_PNG = 32782;
inline constexpr int ID_CURSOR_B = 32783;
inline constexpr int ID_CURSOR_B_CLEAR = 32784;
inline constexpr int ID_VIEW_HOME = 32786;
inline constexpr int ID_VIEW_END = 32787;
inline constexpr int ID_VIEW_PAGE_UP = 32788;
inline constexpr int ID_VIEW_PAGE_DOWN = 32789;
inline constexpr int ID_VIEW_FIT_RANGE = 32790;
// A reference run to compare with, the notes of the run, the span's figures.
inline constexpr int ID_FILE_COMPARE = 32791;
inline constexpr int ID_FILE_CLOSE_COMPARE = 32792;
inline constexpr int ID_VIEW_NOTES = 32793;
inline constexpr int ID_VIEW_SPAN_THRESHOLD = 32794;
// The recent folders in the File menu: the first, the next ids after it.
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
// File › Print: the plot on paper, with the folder, its comment and the span.
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_APP_ABOUT = 57664;

// Status bar: the bar itself, the message pane and the three key indicators.
inline constexpr int AFX_IDW_STATUS_BAR = 59393;
inline constexpr int ID_SEPARATOR = 0;
inline constexpr int ID_INDICATOR_CAPS = 59137;
inline constexpr int ID_INDICATOR_NUM = 59138;
inline constexpr int ID_INDICATOR_SCRL = 59139;
// The second cursor's pane, after the three above.
inline constexpr int ID_INDICATOR_CURSORS = 32785;
// The comparison's pane and the span's figures pane, after it.
inline constexpr int ID_INDICATOR_COMPARE = 32795;
inline constexpr int ID_INDICATOR_SPAN = 32796;

// The view window.
inline constexpr int AFX_IDW_PANE_FIRST = 59648;

// Dialogs.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_SCALE = 130;
inline constexpr int IDD_OPEN_FOLDER = 131;

// Open dialog controls.
inline constexpr int IDC_COMMENT = 1000;
inline constexpr int IDC_FOLDERS = 1014;
inline constexpr int IDC_CUR_FOLDER = 1016;
inline constexpr int IDC_DRIVES = 1018;

// Scale dialog controls.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_TEMP_HIGH = 1000;
inline constexpr int IDC_TEMP_LOW = 1002;
inline constexpr int IDC_SCALE_FIRST = 1003;  // radio buttons 1003..1009

// The comparison dialog, the notes list and the span's threshold dialog.
// 131 is the open-folder dialog's.
inline constexpr int IDD_COMPARE = 134;
inline constexpr int IDD_NOTES = 132;
inline constexpr int IDD_SPAN_THRESHOLD = 133;
inline constexpr int IDC_COMPARE_FOLDER = 1010;
inline constexpr int IDC_COMPARE_BROWSE = 1011;
inline constexpr int IDC_ALIGN_START = 1012;
inline constexpr int IDC_ALIGN_CROSSING = 1013;
inline constexpr int IDC_ALIGN_TEMP = 1014;
inline constexpr int IDC_NOTES_LIST = 1015;
inline constexpr int IDC_SPAN_THRESHOLD = 1016;

// Texts.
// The program's name: its caption, and the caption of messages that give
// none of their own (the general report for failed commands among them).
inline constexpr const char* kAppTitle = "Solvanta";
inline constexpr const char* kIdlePrompt = "Ready";
inline constexpr const char* kFirstStatusText = "Qwerty!";
inline constexpr const char* kAboutPrompt = "Display program information, version number and copyright";
inline constexpr const char* kOpenFailedText = "Failed to open document.";
// A folder named on the command line that holds no data file "0000".
inline constexpr const char* kNoLogFolderText = QUORREL_TR_NOOP("Resources", "В папке нет файла данных 0000");
// Reload found the folder out of reach or without readings; the folder's path follows.
// An export that could not be written; the file's path follows.
inline constexpr const char* kExportFailedText = QUORREL_TR_NOOP("Resources", "Не удаётся записать файл ");
inline constexpr const char* kReloadFailedText =
    QUORREL_TR_NOOP("Resources", "Не удаётся прочитать папку журнала ");
// A page the printer would not take (printed into a file, the export's text says which).
inline constexpr const char* kPrintFailedText = QUORREL_TR_NOOP("Resources", "Не удаётся напечатать график");
// The status bar's note when readings outside the user's range widened it; the new bounds follow.
inline constexpr const char* kRangeWidenedText =
    QUORREL_TR_NOOP("Resources", "Диапазон температур расширен, чтобы показать новые показания: ");
// The status bar's note when a data file was opened: its folder is loaded; the folder follows.
inline constexpr const char* kFolderOfFileText =
    QUORREL_TR_NOOP("Resources", "Открыта папка журнала, в которой лежит файл: ");

// Menu items of the comparison, the notes and the span's figures.
inline constexpr const char* kCompareMenuText = "Compare &With...";
inline constexpr const char* kCloseCompareMenuText = "C&lose Comparison";
inline constexpr const char* kNotesMenuText = "&Notes...";
inline constexpr const char* kSpanThresholdMenuText = "Span &Threshold...";
// The comparison dialog.
inline constexpr const char* kCompareCaption = QUORREL_TR_NOOP("Resources", "Сравнение с журналом");
inline constexpr const char* kCompareFolderLabel =
    QUORREL_TR_NOOP("Resources", "Папка журнала для сравнения:");
inline constexpr const char* kCompareBrowseText = QUORREL_TR_NOOP("Resources", "Обзор...");
inline constexpr const char* kCompareAlignBox = QUORREL_TR_NOOP("Resources", "Совместить");
inline constexpr const char* kAlignStartText = QUORREL_TR_NOOP("Resources", "по началу");
inline constexpr const char* kAlignCrossingText =
    QUORREL_TR_NOOP("Resources", "по первому переходу через, °C:");
// What a screen reader calls the crossing's temperature field, which no label names.
inline constexpr const char* kCompareTemperatureName = QUORREL_TR_NOOP("Resources", "Температура перехода, °C");
// Its failures; the folder or the temperature follows.
inline constexpr const char* kCompareNoReadingsText =
    QUORREL_TR_NOOP("Resources", "В журнале для сравнения нет показаний: ");
inline constexpr const char* kLogNeverCrossesText =
    QUORREL_TR_NOOP("Resources", "Показанный журнал ни разу не проходит через температуру ");
inline constexpr const char* kReferenceNeverCrossesText =
    QUORREL_TR_NOOP("Resources", "Журнал для сравнения ни разу не проходит через температуру ");
// The notes list; the message when the log has none.
inline constexpr const char* kNotesCaption = QUORREL_TR_NOOP("Resources", "Заметки");
inline constexpr const char* kNoNotesText = QUORREL_TR_NOOP("Resources", "В папке журнала нет заметок");
// The span's threshold dialog: an empty field sets none.
inline constexpr const char* kSpanThresholdCaption = QUORREL_TR_NOOP("Resources", "Порог участка");
inline constexpr const char* kSpanThresholdLabel =
    QUORREL_TR_NOOP("Resources", "Время выше, °C (пусто - не считать):");

// The dialogs as their resources describe them: the controls in the order they
// are made, positions in dialog units. Positions and sizes that differ from
// the first drawing make room for texts in our dialog font.
namespace resources {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
inline constexpr int kNone = platform::kNoControlId;

inline constexpr ControlTemplate kOpenFolderControls[] = {
    {kNone, ControlKind::Label, QUORREL_TR_NOOP("Resources", "Текущая папка"), 7, 7, 55, 9},
    {IDC_CUR_FOLDER, ControlKind::Label, "", 7, 23, 185, 8},
    {IDC_FOLDERS, ControlKind::ListBox, "", 7, 34, 140, 88, platform::kNoStyle, nullptr, kNone, nullptr,
     QUORREL_TR_NOOP("Resources", "Папки")},
    // Ends before the comment pane (first drawn two units into it).
    {kNone, ControlKind::Label, QUORREL_TR_NOOP("Resources", "Сменить диск"), 155, 36, 43, 16,
     platform::kWordWrap, nullptr, IDC_DRIVES},
    {IDC_DRIVES, ControlKind::ComboBox, "", 154, 57, 43, 12},
    {IDOK, ControlKind::DefaultButton, "OK", 155, 90, 41, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 156, 107, 40, 14},
    {kNone, ControlKind::Label, QUORREL_TR_NOOP("Resources", "Комментарий к папке"), 199, 8, 78, 8,
     platform::kNoStyle, nullptr, IDC_COMMENT},
    {IDC_COMMENT, ControlKind::MultiLineEdit, "", 199, 24, 225, 120,
     platform::kReadOnly | platform::kVerticalScroll},
};
inline constexpr DialogTemplate kOpenFolderDialog{
    IDD_OPEN_FOLDER, QUORREL_TR_NOOP("Resources", "Выбор папки протоколов"), 430, 157, kOpenFolderControls};

// The icon and the version line, which the box fills when it is made.
inline constexpr const char* kAboutIconName = "icon";
inline constexpr const char* kAboutVersionName = "version";
inline constexpr ControlTemplate kAboutControls[] = {
    {kNone, ControlKind::Icon, "", 11, 17, 32, 32, platform::kSizeInPixels, kAboutIconName},
    {kNone, ControlKind::Label, "Solvanta Version", 40, 10, 119, 8, platform::kPlainText, kAboutVersionName},
    {IDOK, ControlKind::DefaultButton, "OK", 178, 7, 50, 14},
};
inline constexpr DialogTemplate kAboutDialog{IDD_ABOUTBOX, "About Solvanta", 235, 55, kAboutControls};

// The frames first, so the controls inside them lie on top.
inline constexpr ControlTemplate kScaleControls[] = {
    {kNone, ControlKind::GroupBox, QUORREL_TR_NOOP("Resources", "Ось времени"), 7, 7, 105, 145},
    {kNone, ControlKind::GroupBox, QUORREL_TR_NOOP("Resources", "Масштаб температуры"), 122, 7, 88, 96},
    {IDOK, ControlKind::DefaultButton, "OK", 155, 119, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 155, 138, 50, 14, platform::kNoAutoDefault},
    {IDC_TEMP_HIGH, ControlKind::Edit, "", 132, 31, 51, 14},
    {IDC_TEMP_LOW, ControlKind::Edit, "", 133, 71, 51, 14},
    // Clear of the frame's left line, like "От" below it.
    {kNone, ControlKind::Label, QUORREL_TR_NOOP("Resources", "До"), 125, 18, 11, 8, platform::kNoStyle,
     nullptr, IDC_TEMP_HIGH},
    {kNone, ControlKind::Label, QUORREL_TR_NOOP("Resources", "От"), 125, 55, 10, 8, platform::kNoStyle,
     nullptr, IDC_TEMP_LOW},
    {IDC_SCALE_FIRST + 0, ControlKind::RadioButton, QUORREL_TR_NOOP("Resources", "10 сек"), 17, 22, 38, 10},
    {IDC_SCALE_FIRST + 1, ControlKind::RadioButton, QUORREL_TR_NOOP("Resources", "1 Мин"), 17, 40, 36, 10},
    {IDC_SCALE_FIRST + 2, ControlKind::RadioButton, QUORREL_TR_NOOP("Resources", "5 Мин"), 17, 57, 36, 10},
    {IDC_SCALE_FIRST + 3, ControlKind::RadioButton, QUORREL_TR_NOOP("Resources", "20 Мин"), 18, 73, 40, 10},
    {IDC_SCALE_FIRST + 4, ControlKind::RadioButton, QUORREL_TR_NOOP("Resources", "1 Час"), 17, 94, 35, 10},
    {IDC_SCALE_FIRST + 5, ControlKind::RadioButton, QUORREL_TR_NOOP("Resources", "5 Часов"), 17, 111, 43, 10},
    {IDC_SCALE_FIRST + 6, ControlKind::RadioButton, QUORREL_TR_NOOP("Resources", "20 Часов"), 18, 131, 47,
     10},
};
// Five units wider than first drawn, for the temperature frame's title.
inline constexpr DialogTemplate kScaleDialog{IDD_SCALE, QUORREL_TR_NOOP("Resources", "Масштаб"), 217, 159,
                                             kScaleControls};

// The frame first, so the radio buttons inside it lie on top.
inline constexpr ControlTemplate kCompareControls[] = {
    {kNone, ControlKind::GroupBox, kCompareAlignBox, 7, 38, 176, 55},
    {kNone, ControlKind::Label, kCompareFolderLabel, 7, 7, 176, 8, platform::kNoStyle, nullptr,
     IDC_COMPARE_FOLDER},
    {IDC_COMPARE_FOLDER, ControlKind::Edit, "", 7, 18, 176, 14},
    {IDC_COMPARE_BROWSE, ControlKind::PushButton, kCompareBrowseText, 189, 18, 50, 14, platform::kNoAutoDefault},
    {IDC_ALIGN_START, ControlKind::RadioButton, kAlignStartText, 14, 52, 120, 10},
    {IDC_ALIGN_CROSSING, ControlKind::RadioButton, kAlignCrossingText, 14, 70, 125, 10},
    {IDC_ALIGN_TEMP, ControlKind::Edit, "", 141, 68, 36, 14, platform::kNoStyle, nullptr, kNone, nullptr,
     kCompareTemperatureName},
    {IDOK, ControlKind::DefaultButton, "OK", 189, 60, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 189, 79, 50, 14, platform::kNoAutoDefault},
};
inline constexpr DialogTemplate kCompareDialog{IDD_COMPARE, kCompareCaption, 246, 100, kCompareControls};

inline constexpr ControlTemplate kNotesControls[] = {
    {IDC_NOTES_LIST, ControlKind::ListBox, "", 7, 7, 250, 121, platform::kNoStyle, nullptr, kNone, nullptr,
     kNotesCaption},
    {IDOK, ControlKind::DefaultButton, "OK", 263, 7, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 263, 26, 50, 14, platform::kNoAutoDefault},
};
inline constexpr DialogTemplate kNotesDialog{IDD_NOTES, kNotesCaption, 320, 135, kNotesControls};

inline constexpr ControlTemplate kSpanThresholdControls[] = {
    {kNone, ControlKind::Label, kSpanThresholdLabel, 7, 7, 130, 8, platform::kNoStyle, nullptr,
     IDC_SPAN_THRESHOLD},
    {IDC_SPAN_THRESHOLD, ControlKind::Edit, "", 7, 20, 60, 14},
    {IDOK, ControlKind::DefaultButton, "OK", 143, 7, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 143, 24, 50, 14, platform::kNoAutoDefault},
};
inline constexpr DialogTemplate kSpanThresholdDialog{IDD_SPAN_THRESHOLD, kSpanThresholdCaption, 200, 44,
                                                     kSpanThresholdControls};

}  // namespace resources

}  // namespace display
