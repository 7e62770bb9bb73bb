<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>FileDialogs</name>
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>%1 File</source>
        <extracomment>a file&apos;s kind by its suffix, &quot;TXT File&quot;</extracomment>
        <translation>Файл %1</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <extracomment>a file&apos;s size in bytes, &quot;120 bytes&quot;; the unit&apos;s symbol where the language has one</extracomment>
        <translation>%1 Б</translation>
    </message>
</context>
<context>
    <name>IoErrorText</name>
    <message>
        <source>No such file or directory</source>
        <translation>Нет такого файла или папки</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Доступ запрещён</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Операция не разрешена</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Нет свободного места на устройстве</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Превышена дисковая квота</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Файловая система доступна только для чтения</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Файл слишком велик</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Ошибка ввода-вывода</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Это папка</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Это не папка</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Слишком длинное имя файла</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Слишком много открытых файлов</translation>
    </message>
    <message>
        <source>Too many open files in system</source>
        <translation>Слишком много открытых файлов в системе</translation>
    </message>
    <message>
        <source>Device or resource busy</source>
        <translation>Устройство или ресурс занято</translation>
    </message>
    <message>
        <source>No such device</source>
        <translation>Нет такого устройства</translation>
    </message>
    <message>
        <source>No such device or address</source>
        <translation>Нет такого устройства или адреса</translation>
    </message>
    <message>
        <source>No file name specified</source>
        <translation>Не указано имя файла</translation>
    </message>
</context>
<context>
    <name>LanguageLocale</name>
    <message>
        <source>en</source>
        <comment>locale of month and day names in dates</comment>
        <translation>ru</translation>
    </message>
</context>
<context>
    <name>OperatorFile</name>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>Это папка, а не файл.</translation>
    </message>
    <message>
        <source>It is a named pipe, not a regular file.</source>
        <translation>Это именованный канал, а не обычный файл.</translation>
    </message>
    <message>
        <source>It is a device, not a regular file.</source>
        <translation>Это устройство, а не обычный файл.</translation>
    </message>
    <message>
        <source>It is a socket, not a regular file.</source>
        <translation>Это сокет, а не обычный файл.</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Это не обычный файл.</translation>
    </message>
    <message>
        <source>The file is larger than %1.</source>
        <translation>Файл больше %1.</translation>
    </message>
    <message>
        <source>%1 GiB</source>
        <translation>%1 ГиБ</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 МиБ</translation>
    </message>
    <message>
        <source>%1 KiB</source>
        <translation>%1 КиБ</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 байт</translation>
    </message>
</context>
<context>
    <name>QMixTermDlg</name>
    <message>
        <source>QBus Tool Communication</source>
        <translation>Связь с приборами QBus</translation>
    </message>
    <message>
        <source>&amp;Address</source>
        <translation>&amp;Адрес</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <comment>Clear the log window</comment>
        <translation>О&amp;чистить</translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation>&amp;Отправить</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;%1&quot;&gt;Sent Messages&lt;/font&gt; and &lt;font color=&quot;%2&quot;&gt;Received Responses&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;%1&quot;&gt;Отправленные сообщения&lt;/font&gt; и &lt;font color=&quot;%2&quot;&gt;полученные ответы&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Сохранить...</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Сохранить файл</translation>
    </message>
    <message>
        <source>Text Files (*.txt);;All Files (*)</source>
        <translation>Текстовые файлы (*.txt);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Cannot save the log to &apos;%1&apos;: %2</source>
        <translation>Не удалось сохранить журнал в &apos;%1&apos;: %2</translation>
    </message>
</context>
<context>
    <name>QMixTerminalModel</name>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>Заголовок</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Сообщение</translation>
    </message>
</context>
<context>
    <name>Tabulix</name>
    <message>
        <source>Save File</source>
        <translation>Сохранить файл</translation>
    </message>
    <message>
        <source>Excel Files (*.xlsx);;All Files (*)</source>
        <translation>Файлы Excel (*.xlsx);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Cannot write the file %1: %2</source>
        <translation>Не удалось записать файл %1: %2</translation>
    </message>
</context>
<context>
    <name>ToolCalculator</name>
    <message>
        <source>The list &apos;%1&apos; is defined as &apos;null&apos;: it would hold no values of its own</source>
        <translation>Список &apos;%1&apos; определён как &apos;null&apos;: у него не было бы собственных значений</translation>
    </message>
    <message>
        <source>The list &apos;%1&apos; of %2 values is filled from a shorter list</source>
        <translation>Список &apos;%1&apos; из %2 значений заполняется из более короткого списка</translation>
    </message>
    <message>
        <source>A script runs to its end: &apos;return&apos; is refused</source>
        <translation>Сценарий выполняется до конца: &apos;return&apos; не допускается</translation>
    </message>
    <message>
        <source>A &apos;switch&apos; needs a &apos;default&apos; case: the expression library cannot run one without</source>
        <translation>Для &apos;switch&apos; нужна ветвь &apos;default&apos;: библиотека выражений не может выполнить его без неё</translation>
    </message>
    <message>
        <source>quobrin cannot follow where this script&apos;s values come from, so it cannot tell valid rows: write it more simply</source>
        <translation>quobrin не может проследить, откуда берутся значения этого сценария, и не может отличить верные строки: напишите его проще</translation>
    </message>
</context>
<context>
    <name>UvrEthConnection</name>
    <message>
        <source>Server [%1]: no answer for %2 s</source>
        <translation>Сервер [%1]: нет ответа %2 с</translation>
    </message>
    <message>
        <source>Connecting to [%1:%2]...</source>
        <translation>Подключение к [%1:%2]...</translation>
    </message>
    <message>
        <source>Connected to [%1:%2]</source>
        <translation>Подключено к [%1:%2]</translation>
    </message>
    <message>
        <source>Disconnected from [%1]</source>
        <translation>Отключено от [%1]</translation>
    </message>
    <message>
        <source>Server [%1]: %2</source>
        <translation>Сервер [%1]: %2</translation>
    </message>
</context>
<context>
    <name>testutil::ExportTable</name>
    <message>
        <source>Marked</source>
        <translation>Отмечена</translation>
    </message>
</context>
<context>
    <name>testutil::MainWindow</name>
    <message>
        <source>&amp;Connection...</source>
        <translation>&amp;Соединение...</translation>
    </message>
    <message>
        <source>&amp;Data</source>
        <translation>&amp;Данные</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Новый...</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Открыть...</translation>
    </message>
    <message>
        <source>&amp;Presets</source>
        <translation>&amp;Шаблоны</translation>
    </message>
    <message>
        <source>&amp;Properties...</source>
        <translation>&amp;Свойства...</translation>
    </message>
    <message>
        <source>&amp;Recent Files</source>
        <translation>&amp;Недавние файлы</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Настройки</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Старт</translation>
    </message>
    <message>
        <source>&amp;Terminal...</source>
        <translation>&amp;Терминал...</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Cannot open &apos;%1&apos;: %2</source>
        <translation>Не удалось открыть &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Cannot save &apos;%1&apos;: %2</source>
        <translation>Не удалось сохранить &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Cannot write &apos;%1&apos;: %2</source>
        <translation>Не удалось записать &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Connection to server</source>
        <translation>Соединение с сервером</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Export averaged values to &apos;%1&apos;</source>
        <translation>Экспорт средних значений в &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Export averaged values to CSV-file...</source>
        <translation>Экспорт средних значений в CSV-файл...</translation>
    </message>
    <message>
        <source>Export to &amp;CSV-File...</source>
        <translation>Экспорт в &amp;CSV-файл...</translation>
    </message>
    <message>
        <source>Export to &amp;Excel</source>
        <translation>Экспорт в &amp;Excel</translation>
    </message>
    <message>
        <source>Export to CSV</source>
        <translation>Экспорт в CSV</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Шаблоны</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Сохранить &amp;как...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Инструменты</translation>
    </message>
    <message>
        <source>Properties - &apos;%1&apos;</source>
        <translation>Свойства - &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Text Files (*.txt);;All Files (*)</source>
        <translation>Текстовые файлы (*.txt);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Quobrin Files (*.qbs);;All Files (*)</source>
        <translation>Файлы Quobrin (*.qbs);;Все файлы (*)</translation>
    </message>
    <message>
        <source>The tool bus is connected</source>
        <translation>Шина приборов подключена</translation>
    </message>
    <message>
        <source>The tool bus is not connected</source>
        <translation>Шина приборов не подключена</translation>
    </message>
    <message>
        <source>No bus server is chosen: choose one under Connection.</source>
        <translation>Сервер шины не выбран: выберите его в меню «Подключение».</translation>
    </message>
    <message>
        <source>No bus server answers at %1: start zuberan or velmora there, or choose another server under Connection.</source>
        <translation>Сервер шины по адресу %1 не отвечает: запустите там zuberan или velmora либо выберите другой сервер в меню «Подключение».</translation>
    </message>
    <message>
        <source>The bus server at %1 answers.</source>
        <translation>Сервер шины %1 отвечает.</translation>
    </message>
    <message>
        <source>No averages appended to &apos;%1&apos;: every selected row is marked in error</source>
        <translation>Средние значения не добавлены в &apos;%1&apos;: все выбранные строки отмечены как ошибочные</translation>
    </message>
    <message numerus="yes">
        <source>Averages of %n row(s) appended to &apos;%1&apos;</source>
        <translation>
            <numerusform>Средние значения по %n строке добавлены в &apos;%1&apos;</numerusform>
            <numerusform>Средние значения по %n строкам добавлены в &apos;%1&apos;</numerusform>
            <numerusform>Средние значения по %n строкам добавлены в &apos;%1&apos;</numerusform>
        </translation>
    </message>
    <message>
        <source>Averages of %1 of %2 selected rows appended to &apos;%3&apos;: rows marked in error are left out</source>
        <translation>Средние значения по %1 из %2 выбранных строк добавлены в &apos;%3&apos;: строки, отмеченные как ошибочные, не учтены</translation>
    </message>
</context>
<context>
    <name>testutil::TableRowActions</name>
    <message>
        <source>&amp;Insert</source>
        <translation>&amp;Вставить</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>Move &amp;Up</source>
        <translation>Вв&amp;ерх</translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation>В&amp;низ</translation>
    </message>
</context>
<context>
    <name>testutil::ToolDataModel</name>
    <message>
        <source>Raw</source>
        <translation>Ответ</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>The file is not a quobrin test script.</source>
        <translation>Файл не является тестовым сценарием quobrin.</translation>
    </message>
    <message>
        <source>A reply did not give &apos;%1&apos; (a number, or a list as long as the first reply&apos;s); its row is marked</source>
        <translation>Ответ не содержит &apos;%1&apos; (число или список той же длины, что в первом ответе); его строка отмечена</translation>
    </message>
    <message>
        <source>The script did not compute &apos;%1&apos; from its reply&apos;s own values; its row is marked</source>
        <translation>Сценарий не вычислил &apos;%1&apos; из значений самого ответа; его строка отмечена</translation>
    </message>
    <message>
        <source>The script computed no number for &apos;%1&apos;; its row is marked</source>
        <translation>Сценарий получил для &apos;%1&apos; не число; его строка отмечена</translation>
    </message>
    <message>
        <source>The column &apos;%1&apos; is named like a word of the script language, or is no name: it holds no value, and its rows are marked</source>
        <translation>Столбец &apos;%1&apos; назван как слово языка сценариев или не является именем: у него нет значения, и его строки отмечены</translation>
    </message>
</context>
<context>
    <name>testutil::ToolSettingsDlg</name>
    <message>
        <source>Properties</source>
        <translation>Свойства</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Период</translation>
    </message>
    <message>
        <source>&amp;Address:</source>
        <translation>&amp;Адрес:</translation>
    </message>
    <message>
        <source>&amp;Poll mode:</source>
        <translation>&amp;Режим опроса:</translation>
    </message>
    <message>
        <source>&amp;Interval:</source>
        <translation>&amp;Интервал:</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>сек</translation>
    </message>
    <message>
        <source>&amp;Request:</source>
        <translation>&amp;Запрос:</translation>
    </message>
</context>
</TS>
