<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Resources</name>
    <message>
        <source>Скорость передачи должна быть целым числом от 50 до 4000000 (бит/с).</source>
        <translation>The baud rate must be a whole number from 50 to 4000000 (bit/s).</translation>
    </message>
    <message>
        <source>Промежуток между сохранениями данных должен быть не меньше 1 секунды.</source>
        <translation>The interval between data saves must be at least 1 second.</translation>
    </message>
    <message>
        <source>Не удалось прочесть настройки из реестра 
 						выставлены настройки по умолчанию</source>
        <translation>Could not read the settings from the registry 
 						the default settings are set</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Папка, которую вы задали не существует. Хотите ли вы её создать?</source>
        <translation>The folder you gave does not exist. Do you want to create it?</translation>
    </message>
    <message>
        <source>Не удалось сменить папку.</source>
        <translation>Could not change the folder.</translation>
    </message>
    <message>
        <source>Возможно, в этой папки имеются данные, снятые во время предыдущих сеансов работы. В случае продолжения, эти данные будут потеряны. Продолжить?</source>
        <translation>This folder may hold data recorded in earlier sessions. If you continue, that data will be lost. Continue?</translation>
    </message>
    <message>
        <source>Не удалось сохранить комментарий!</source>
        <translation>Could not save the comment!</translation>
    </message>
    <message>
        <source>Значение &quot;От&quot; не должно быть равным &quot;До&quot;!</source>
        <translation>The &quot;Min&quot; value must not equal the &quot;Max&quot; value!</translation>
    </message>
    <message>
        <source>Не удаётся сохранить комментарий в файл!</source>
        <translation>Cannot save the comment to the file!</translation>
    </message>
    <message>
        <source>Не удалось создать папку</source>
        <translation>Could not create the folder</translation>
    </message>
    <message>
        <source>Не удалось запустить чтение порта, запись не начата.</source>
        <translation>Could not start reading the port; recording has not started.</translation>
    </message>
    <message>
        <source>Не удалось перенести данные предыдущего сеанса, запись не начата. Файл</source>
        <translation>Could not move the earlier session&apos;s data; recording has not started. File</translation>
    </message>
    <message>
        <source>Данные предыдущего сеанса перенесены в папку</source>
        <translation>The earlier session&apos;s data was moved to the folder</translation>
    </message>
    <message>
        <source>Не удалось сохранить данные</source>
        <translation>Could not save the data</translation>
    </message>
    <message>
        <source>на этом месте символическая ссылка, она оставлена как есть</source>
        <translation>a symbolic link is in its place; it was left as it is</translation>
    </message>
    <message>
        <source>у этого файла есть другие жёсткие ссылки, он оставлен как есть</source>
        <translation>this file has other hard links; it was left as it is</translation>
    </message>
    <message>
        <source>на этом месте не обычный файл, он оставлен как есть</source>
        <translation>something other than a regular file is in its place; it was left as it is</translation>
    </message>
    <message>
        <source>Не удалось сохранить данные. Повторить попытку? При отмене несохранённые показания будут потеряны.</source>
        <translation>Could not save the data. Try again? On Cancel the unsaved readings will be lost.</translation>
    </message>
    <message>
        <source>Заметка</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Записать (Ctrl+N)</source>
        <translation>Record (Ctrl+N)</translation>
    </message>
    <message>
        <source>Не удалось записать заметку в файл notes. Заметка сохранена в памяти, запись будет повторена.</source>
        <translation>Could not write the note to the file notes. The note is kept in memory and will be written again.</translation>
    </message>
    <message>
        <source>Заметки, ожидавшие записи, записаны в файл notes.</source>
        <translation>The notes that were waiting have been written to the file notes.</translation>
    </message>
    <message>
        <source>Верхняя граница тревоги, °C</source>
        <translation>High alarm limit, °C</translation>
    </message>
    <message>
        <source>Нижняя граница тревоги, °C</source>
        <translation>Low alarm limit, °C</translation>
    </message>
    <message>
        <source>Пусто — без границы</source>
        <translation>Empty: no limit</translation>
    </message>
    <message>
        <source>Граница тревоги должна быть числом или пустой строкой.</source>
        <translation>An alarm limit must be a number or empty.</translation>
    </message>
    <message>
        <source>Граница тревоги должна лежать между -273.15 и 100000 °C.</source>
        <translation>An alarm limit must lie between -273.15 and 100000 °C.</translation>
    </message>
    <message>
        <source>Верхняя граница тревоги должна быть выше нижней.</source>
        <translation>The high alarm limit must be above the low one.</translation>
    </message>
    <message>
        <source>Не удалось сохранить границы тревоги в файл limits!</source>
        <translation>Could not save the alarm limits to the file limits!</translation>
    </message>
    <message>
        <source>Quorrel: тревога</source>
        <translation>Quorrel: alarm</translation>
    </message>
    <message>
        <source>Температура %s °C выше верхней границы %s °C</source>
        <translation>Temperature %s °C above the high limit %s °C</translation>
    </message>
    <message>
        <source>Температура %s °C ниже нижней границы %s °C</source>
        <translation>Temperature %s °C below the low limit %s °C</translation>
    </message>
    <message>
        <source>Температура %s °C снова в пределах границ</source>
        <translation>Temperature %s °C within the limits again</translation>
    </message>
    <message>
        <source>Папка протоколов</source>
        <translation>Log folder</translation>
    </message>
    <message>
        <source>Температура</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>График</source>
        <translation>Graph</translation>
    </message>
    <message>
        <source>От</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>До</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Комментарий</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Соединение</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Биты данных</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>Чётность</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>Последовательный порт для выбранного номера; пусто — /dev/ttyS0 или /dev/ttyS1</source>
        <translation>The serial port for the chosen number; empty: /dev/ttyS0 or /dev/ttyS1</translation>
    </message>
    <message>
        <source>Текущая папка</source>
        <translation>Current folder</translation>
    </message>
    <message>
        <source>в подпапку</source>
        <translation>subfolder</translation>
    </message>
    <message>
        <source>Имя подпапки</source>
        <translation>Subfolder name</translation>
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
        <source>Создать папку</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>Имя новой папки</source>
        <translation>New folder name</translation>
    </message>
    <message>
        <source>Выбор папки протоколов</source>
        <translation>Choose log folder</translation>
    </message>
    <message>
        <source>Не могу создать очередной файл, так как количество записанных файлов превышает 10000. Если вы не хотите потерять данные, необходимо ввести имя файла для сохранения и нажать Ok. </source>
        <translation>Cannot create the next file: more than 10000 files have been written. To keep the data, enter a file name to save under and press Ok. </translation>
    </message>
    <message>
        <source>Имя файла</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Текущая температура %.1f °C</source>
        <translation>Current temperature %.1f °C</translation>
    </message>
    <message>
        <source>Маркер: %.1f °C</source>
        <translation>Marker: %.1f °C</translation>
    </message>
    <message>
        <source>Шкала %d…%d °C, последние 10 минут</source>
        <translation>Scale %d…%d °C, last 10 minutes</translation>
    </message>
    <message>
        <source>&amp;Выбор папки...</source>
        <translation>&amp;Choose folder...</translation>
    </message>
    <message>
        <source>&amp;Показ</source>
        <translation>S&amp;how</translation>
    </message>
    <message>
        <source>&amp;Настройки</source>
        <translation>Sett&amp;ings</translation>
    </message>
    <message>
        <source>&amp;Скорость передачи</source>
        <translation>&amp;Baud rate</translation>
    </message>
    <message>
        <source>&amp;Промежуток между сохранениями данных (сек)</source>
        <translation>&amp;Interval between data saves (s)</translation>
    </message>
    <message>
        <source>&amp;Устройство:</source>
        <translation>&amp;Device:</translation>
    </message>
    <message>
        <source>&amp;Обновить</source>
        <translation>&amp;Refresh</translation>
    </message>
</context>
<context>
    <name>monitor::CGraphWnd</name>
    <message>
        <source>Ход температуры</source>
        <translation>Temperature trend</translation>
    </message>
</context>
<context>
    <name>monitor::FolderBrowser</name>
    <message>
        <source>Не удалось создать папку. Возможно вы или вовсе не указали название новой папки, или указали недопустимое для файловой системы название.</source>
        <translation>Could not create the folder. Perhaps no name was given for the new folder, or a name the file system does not allow.</translation>
    </message>
</context>
<context>
    <name>monitor::GraphPicture</name>
    <message>
        <source>t,минут</source>
        <translation>t,min</translation>
    </message>
    <message>
        <source>T,гр.C</source>
        <translation>T,°C</translation>
    </message>
    <message>
        <source>верхняя граница %.10g °C</source>
        <translation>upper limit %.10g °C</translation>
    </message>
    <message>
        <source>нижняя граница %.10g °C</source>
        <translation>lower limit %.10g °C</translation>
    </message>
    <message>
        <source>Температура %.1f</source>
        <translation>Temperature %.1f</translation>
    </message>
    <message>
        <source>Текущ. темп.  %.1f</source>
        <translation>Current temp.  %.1f</translation>
    </message>
</context>
<context>
    <name>monitor::LogFolderSelection</name>
    <message>
        <source>Не удалось сменить папку</source>
        <translation>Could not change the folder</translation>
    </message>
</context>
<context>
    <name>monitor::PortReader</name>
    <message>
        <source>Не удалось открыть порт!</source>
        <translation>Could not open the port!</translation>
    </message>
</context>
<context>
    <name>monitor::SessionStatus</name>
    <message>
        <source>Пирометр не отвечает (</source>
        <translation>Pyrometer not answering (</translation>
    </message>
    <message>
        <source>Запись остановлена</source>
        <translation>Recording stopped</translation>
    </message>
    <message>
        <source>; последнее показание в </source>
        <translation>; last reading at </translation>
    </message>
    <message>
        <source>; показаний не было</source>
        <translation>; no readings</translation>
    </message>
    <message>
        <source>Папка: </source>
        <translation>Folder: </translation>
    </message>
    <message>
        <source>; идёт запись </source>
        <translation>; recording for </translation>
    </message>
    <message>
        <source>; сохранено показаний: </source>
        <translation>; readings saved: </translation>
    </message>
    <message>
        <source>; последнее сохранение в </source>
        <translation>; last save at </translation>
    </message>
    <message>
        <source>: успешно</source>
        <translation>: succeeded</translation>
    </message>
    <message>
        <source>: ошибка</source>
        <translation>: failed</translation>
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
</TS>
