<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>LoadProgressDialog</name>
    <message>
        <source>Чтение данных…</source>
        <translation>Reading data…</translation>
    </message>
</context>
<context>
    <name>display::PlotRenderer</name>
    <message>
        <source>T.,гр.С.</source>
        <translation>T.,°C</translation>
    </message>
    <message>
        <source>Ошибка выделения памяти. Работа приложения не может быть продолжена</source>
        <translation>Memory allocation failed. The application cannot continue</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>display::SpanFigures</name>
    <message>
        <source>Участок: нет показаний</source>
        <translation>Span: no readings</translation>
    </message>
    <message>
        <source>Участок: мин %.1f   макс %.1f   средн. %.1f</source>
        <translation>Span: min %.1f   max %.1f   mean %.1f</translation>
    </message>
    <message>
        <source>   выше %g: %lld:%02lld:%02lld.%lld</source>
        <translation>   above %g: %lld:%02lld:%02lld.%lld</translation>
    </message>
</context>
<context>
    <name>platform::Exchange</name>
    <message>
        <source>Введите целое число.</source>
        <translation>Enter an integer.</translation>
    </message>
</context>
<context>
    <name>platform::FolderBrowsing</name>
    <message>
        <source>Не могу сменить диск на </source>
        <translation>Cannot change the drive to </translation>
    </message>
</context>
<context>
    <name>platform::SerialPort</name>
    <message>
        <source>
Добавьте пользователя в группу dialout (sudo usermod -a -G dialout $USER) и войдите в систему заново.</source>
        <translation>
Add the user to the dialout group (sudo usermod -a -G dialout $USER) and log in again.</translation>
    </message>
    <message>
        <source>
Порт занят другой программой.</source>
        <translation>
The port is in use by another program.</translation>
    </message>
</context>
<context>
    <name>viewer::Cursor</name>
    <message>
        <source>Начало: </source>
        <translation>Start: </translation>
    </message>
    <message>
        <source>нет данных</source>
        <translation>no data</translation>
    </message>
    <message>
        <source>Курсор: Время %lld:%02lld:%02lld.%01d</source>
        <translation>Cursor: Time %lld:%02lld:%02lld.%01d</translation>
    </message>
    <message>
        <source>   Температура %.1f</source>
        <translation>   Temperature %.1f</translation>
    </message>
</context>
<context>
    <name>viewer::LogLoader</name>
    <message>
        <source>Неверный формат</source>
        <translation>Invalid format</translation>
    </message>
    <message>
        <source>Ошибка чтения данных</source>
        <translation>Data read error</translation>
    </message>
    <message>
        <source>байт</source>
        <translation>bytes</translation>
    </message>
    <message>
        <source>Файл данных не помещается в памяти, показаны данные до него:</source>
        <translation>The data file does not fit in memory; the data before it is shown:</translation>
    </message>
</context>
<context>
    <name>viewer::PlotOverlays</name>
    <message>
        <source>верхний предел</source>
        <translation>upper limit</translation>
    </message>
    <message>
        <source>нижний предел</source>
        <translation>lower limit</translation>
    </message>
    <message>
        <source>Заметка: </source>
        <translation>Note: </translation>
    </message>
    <message>
        <source>Журнал %.1f   Сравнение %.1f   Разность %+.1f °C</source>
        <translation>Log %.1f   Comparison %.1f   Difference %+.1f °C</translation>
    </message>
</context>
<context>
    <name>viewer::RunFiles</name>
    <message>
        <source>Строк файла заметок не прочитано: </source>
        <translation>Lines of the notes file not read: </translation>
    </message>
</context>
<context>
    <name>viewer_export::PlotReport</name>
    <message>
        <source>Папка журнала: </source>
        <translation>Log folder: </translation>
    </message>
    <message>
        <source>Комментарий: </source>
        <translation>Comment: </translation>
    </message>
    <message>
        <source>Время: </source>
        <translation>Time: </translation>
    </message>
</context>
</TS>
