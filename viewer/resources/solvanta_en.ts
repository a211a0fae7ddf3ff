<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>COpenFld</name>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
[…показаны только первые 64 КБ комментария]</source>
        <translation><byte value="xd"/>
<byte value="xd"/>
[…only the first 64 KB of the comment are shown]</translation>
    </message>
</context>
<context>
    <name>LoadProgressDialog</name>
    <message>
        <source>Чтение данных…</source>
        <translation>Reading data…</translation>
    </message>
</context>
<context>
    <name>Resources</name>
    <message>
        <source>В папке нет файла данных 0000</source>
        <translation>The folder has no data file 0000</translation>
    </message>
    <message>
        <source>Не удаётся записать файл </source>
        <translation>Cannot write the file </translation>
    </message>
    <message>
        <source>Не удаётся прочитать папку журнала </source>
        <translation>Cannot read the log folder </translation>
    </message>
    <message>
        <source>Не удаётся напечатать график</source>
        <translation>Cannot print the plot</translation>
    </message>
    <message>
        <source>Диапазон температур расширен, чтобы показать новые показания: </source>
        <translation>Temperature range widened to show new readings: </translation>
    </message>
    <message>
        <source>Открыта папка журнала, в которой лежит файл: </source>
        <translation>Opened the log folder that holds the file: </translation>
    </message>
    <message>
        <source>Сравнение с журналом</source>
        <translation>Compare with log</translation>
    </message>
    <message>
        <source>Папка журнала для сравнения:</source>
        <translation>Log folder to compare with:</translation>
    </message>
    <message>
        <source>Обзор...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>Совместить</source>
        <translation>Align</translation>
    </message>
    <message>
        <source>по началу</source>
        <translation>at the start</translation>
    </message>
    <message>
        <source>по первому переходу через, °C:</source>
        <translation>at the first crossing of, °C:</translation>
    </message>
    <message>
        <source>В журнале для сравнения нет показаний: </source>
        <translation>The log to compare with has no readings: </translation>
    </message>
    <message>
        <source>Показанный журнал ни разу не проходит через температуру </source>
        <translation>The log shown never crosses the temperature </translation>
    </message>
    <message>
        <source>Журнал для сравнения ни разу не проходит через температуру </source>
        <translation>The log to compare with never crosses the temperature </translation>
    </message>
    <message>
        <source>Заметки</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>В папке журнала нет заметок</source>
        <translation>The log folder has no notes</translation>
    </message>
    <message>
        <source>Порог участка</source>
        <translation>Span threshold</translation>
    </message>
    <message>
        <source>Время выше, °C (пусто - не считать):</source>
        <translation>Time above, °C (empty: none):</translation>
    </message>
    <message>
        <source>Текущая папка</source>
        <translation>Current folder</translation>
    </message>
    <message>
        <source>Папки</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>Сменить диск</source>
        <translation>Change drive</translation>
    </message>
    <message>
        <source>Комментарий к папке</source>
        <translation>Folder comment</translation>
    </message>
    <message>
        <source>Выбор папки протоколов</source>
        <translation>Choose log folder</translation>
    </message>
    <message>
        <source>Ось времени</source>
        <translation>Time axis</translation>
    </message>
    <message>
        <source>Масштаб температуры</source>
        <translation>Temperature scale</translation>
    </message>
    <message>
        <source>До</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>От</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>10 сек</source>
        <translation>10 s</translation>
    </message>
    <message>
        <source>1 Мин</source>
        <translation>1 min</translation>
    </message>
    <message>
        <source>5 Мин</source>
        <translation>5 min</translation>
    </message>
    <message>
        <source>20 Мин</source>
        <translation>20 min</translation>
    </message>
    <message>
        <source>1 Час</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>5 Часов</source>
        <translation>5 hours</translation>
    </message>
    <message>
        <source>20 Часов</source>
        <translation>20 hours</translation>
    </message>
    <message>
        <source>Масштаб</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Температура перехода, °C</source>
        <translation>Crossing temperature, °C</translation>
    </message>
    <message>
        <source>График температуры</source>
        <translation>Temperature plot</translation>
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
