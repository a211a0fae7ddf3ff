<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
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
