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
    <name>MemFile</name>
    <message>
        <source>Open</source>
        <translation>Открыт</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыт</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>Fault</source>
        <translation>Сбой</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Заполнен</translation>
    </message>
    <message>
        <source>Overflow</source>
        <translation>Переполнение</translation>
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
    <name>ToolInfo</name>
    <message>
        <source>Directional probe</source>
        <translation>Инклинометр</translation>
    </message>
    <message>
        <source>Rezaveveva Devezaveziz</source>
        <translation>Rezaveveva Devezaveziz</translation>
    </message>
    <message>
        <source>RSS adapter (UVK HX-195)</source>
        <translation>Адаптер РУС (UVK HX-195)</translation>
    </message>
    <message>
        <source>Resistivity adapter (VERER)</source>
        <translation>Адаптер каротажа сопротивлений (VERER)</translation>
    </message>
    <message>
        <source>Memory Bridge</source>
        <translation>Адаптер памяти Bridge</translation>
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
    <name>memutil::CopyProgressDialog</name>
    <message>
        <source>b</source>
        <translation>б</translation>
    </message>
    <message>
        <source>Kb</source>
        <translation>Кб</translation>
    </message>
    <message>
        <source>Mb</source>
        <translation>Мб</translation>
    </message>
    <message>
        <source>Gb</source>
        <translation>Гб</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 с</translation>
    </message>
    <message>
        <source>%1 mins %2 s</source>
        <translation>%1 мин %2 с</translation>
    </message>
    <message>
        <source>%1 hours %2 mins</source>
        <translation>%1 ч %2 мин</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Откуда:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Куда:</translation>
    </message>
    <message>
        <source>%1 %2/s, %3</source>
        <translation>%1 %2/с, %3</translation>
    </message>
</context>
<context>
    <name>memutil::DownholeMemory</name>
    <message>
        <source>Data</source>
        <translation>Данные</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Байт</translation>
    </message>
    <message>
        <source>Records</source>
        <translation>Записей</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Скопировано</translation>
    </message>
    <message>
        <source>Time of Status</source>
        <translation>Время состояния</translation>
    </message>
    <message>
        <source>Not on tool</source>
        <translation>Нет в приборе</translation>
    </message>
</context>
<context>
    <name>memutil::MainWindow</name>
    <message>
        <source>&amp;Export to Text File...</source>
        <translation>&amp;Экспорт в текстовый файл...</translation>
    </message>
    <message>
        <source>Export file</source>
        <translation>Экспорт файла</translation>
    </message>
    <message>
        <source>Text Files (*.txt);;All Files (*)</source>
        <translation>Текстовые файлы (*.txt);;Все файлы (*)</translation>
    </message>
    <message>
        <source>%1 was not written: %2</source>
        <translation>Файл %1 не записан: %2</translation>
    </message>
    <message>
        <source>Select directory to dump files</source>
        <translation>Выберите папку для выгрузки файлов</translation>
    </message>
    <message>
        <source>Export All Files</source>
        <translation>Экспорт всех файлов</translation>
    </message>
    <message>
        <source>These files were not written:</source>
        <translation>Эти файлы не записаны:</translation>
    </message>
    <message>
        <source>Close and Delete Tool Files?</source>
        <translation>Закрыть и удалить файлы прибора?</translation>
    </message>
    <message>
        <source>Erase Tool Files?</source>
        <translation>Стереть файлы прибора?</translation>
    </message>
    <message>
        <source>Do you wish to close and delete the selected files?</source>
        <translation>Закрыть и удалить выбранные файлы?</translation>
    </message>
    <message>
        <source>Do you wish to erase the selected files?</source>
        <translation>Стереть выбранные файлы?</translation>
    </message>
    <message>
        <source>Format Tool Memory</source>
        <translation>Форматирование памяти прибора</translation>
    </message>
    <message>
        <source>Are you sure you wish to format the tool&apos;s memory?</source>
        <translation>Отформатировать память прибора?</translation>
    </message>
    <message>
        <source>Connection to server</source>
        <translation>Подключение к серверу</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Downhole memory access utility of the Velmora suite.&lt;br&gt;Reads, copies and erases the recorded files of a tool&apos;s memory.</source>
        <translation>Программа доступа к памяти скважинных приборов комплекса Velmora.&lt;br&gt;Читает, копирует и стирает записанные файлы памяти прибора.</translation>
    </message>
    <message>
        <source>&amp;Show file status information...</source>
        <translation>&amp;Сведения о состоянии файла...</translation>
    </message>
    <message>
        <source>Open &amp;project...</source>
        <translation>Открыть &amp;проект...</translation>
    </message>
    <message>
        <source>Open project</source>
        <translation>Открыть проект</translation>
    </message>
    <message>
        <source>&amp;Save project...</source>
        <translation>&amp;Сохранить проект...</translation>
    </message>
    <message>
        <source>Save project</source>
        <translation>Сохранить проект</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>Copy selected files to project</source>
        <translation>Скопировать выбранные файлы в проект</translation>
    </message>
    <message>
        <source>Copy All Files</source>
        <translation>Копировать все файлы</translation>
    </message>
    <message>
        <source>Copy all opened files</source>
        <translation>Скопировать все открытые файлы</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Открыть</translation>
    </message>
    <message>
        <source>Open selected file</source>
        <translation>Открыть выбранный файл</translation>
    </message>
    <message>
        <source>Open All Files</source>
        <translation>Открыть все файлы</translation>
    </message>
    <message>
        <source>Open all closed files</source>
        <translation>Открыть все закрытые файлы</translation>
    </message>
    <message>
        <source>&amp;Erase</source>
        <translation>&amp;Стереть</translation>
    </message>
    <message>
        <source>Erase selected files</source>
        <translation>Стереть выбранные файлы</translation>
    </message>
    <message>
        <source>Erase All Files</source>
        <translation>Стереть все файлы</translation>
    </message>
    <message>
        <source>Erase all opened files</source>
        <translation>Стереть все открытые файлы</translation>
    </message>
    <message>
        <source>Close/&amp;Delete</source>
        <translation>Закрыть/&amp;удалить</translation>
    </message>
    <message>
        <source>Close and delete selected files</source>
        <translation>Закрыть и удалить выбранные файлы</translation>
    </message>
    <message>
        <source>Close/Delete All Files</source>
        <translation>Закрыть/удалить все файлы</translation>
    </message>
    <message>
        <source>Close and delete all opened files</source>
        <translation>Закрыть и удалить все открытые файлы</translation>
    </message>
    <message>
        <source>Show Memory Viewer</source>
        <translation>Просмотр памяти</translation>
    </message>
    <message>
        <source>&amp;Export All Files...</source>
        <translation>&amp;Экспорт всех файлов...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Выход</translation>
    </message>
    <message>
        <source>Quit from application</source>
        <translation>Выйти из программы</translation>
    </message>
    <message>
        <source>&amp;Connection...</source>
        <translation>&amp;Подключение...</translation>
    </message>
    <message>
        <source>&amp;Format Tool Memory</source>
        <translation>&amp;Форматировать память прибора</translation>
    </message>
    <message>
        <source>&amp;Sync Tool Time</source>
        <translation>&amp;Синхронизировать время прибора</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;О программе...</translation>
    </message>
    <message>
        <source>Copy Only &amp;Missed Blocks</source>
        <translation>Копировать только &amp;пропущенные блоки</translation>
    </message>
    <message>
        <source>Tool &amp;Serial</source>
        <translation>&amp;Серийный номер</translation>
    </message>
    <message>
        <source>&amp;Time</source>
        <translation>&amp;Время</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Command</source>
        <translation>&amp;Команды</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Настройки</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>&amp;Recent Projects</source>
        <translation>&amp;Последние проекты</translation>
    </message>
    <message>
        <source>&amp;Recorder</source>
        <translation>&amp;Регистратор</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Язык</translation>
    </message>
    <message>
        <source>Failed to load file:
&apos;%1&apos;</source>
        <translation>Не удалось загрузить файл:
&apos;%1&apos;</translation>
    </message>
    <message>
        <source>Failed to save file:
&apos;%1&apos;</source>
        <translation>Не удалось сохранить файл:
&apos;%1&apos;</translation>
    </message>
    <message>
        <source>Close project</source>
        <translation>Закрыть проект</translation>
    </message>
    <message>
        <source>The current document has been modified.
Do you want to save your changes?</source>
        <translation>Текущий документ изменён.
Сохранить изменения?</translation>
    </message>
    <message>
        <source>Could not keep the project in &apos;%1&apos;</source>
        <translation>Не удалось сохранить проект в &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Project kept in &apos;%1&apos;</source>
        <translation>Проект сохранён в &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Not fully copied and saved: %1</source>
        <translation>Не полностью скопированы и сохранены: %1</translation>
    </message>
    <message>
        <source>&amp;Acquire on startup</source>
        <translation>&amp;Считывать при запуске</translation>
    </message>
    <message>
        <source>Acquire all data status on startup</source>
        <translation>Считывать состояние всех данных при запуске</translation>
    </message>
    <message>
        <source>&amp;Acquire All Data Status</source>
        <translation>&amp;Считать состояние всех данных</translation>
    </message>
    <message>
        <source>Tamrisk Project Files (*.tamk);;All Files (*)</source>
        <translation>Проекты Tamrisk (*.tamk);;Все файлы (*)</translation>
    </message>
    <message>
        <source>There is no connection to the tool: no bus server with the tool bus up answers at %1. Start zuberan or velmora there, or choose another server.</source>
        <translation>Нет связи с прибором: по адресу %1 не отвечает сервер шины с подключённой шиной приборов. Запустите там zuberan или velmora либо выберите другой сервер.</translation>
    </message>
    <message>
        <source>Format sent to the tool; reading its file list again...</source>
        <translation>Команда форматирования отправлена в прибор; список файлов читается заново...</translation>
    </message>
    <message>
        <source>No tool is connected: the tool&apos;s clock was not set.</source>
        <translation>Прибор не подключён: часы прибора не установлены.</translation>
    </message>
    <message>
        <source>A file of that name exists</source>
        <translation>Файл с таким именем уже существует</translation>
    </message>
    <message>
        <source>Could not keep the project in &apos;%1&apos;: %2</source>
        <translation>Не удалось сохранить проект в &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Another tool</source>
        <translation>Другой прибор</translation>
    </message>
    <message>
        <source>Another tool answered, but the data copied so far could not be kept:
%1

Nothing was cleared and the other tool&apos;s files were not read. Save the project where there is room, then acquire again.</source>
        <translation>Ответил другой прибор, но скопированные данные не удалось сохранить:
%1

Ничего не удалено, файлы другого прибора не считаны. Сохраните проект туда, где есть место, и повторите опрос прибора.</translation>
    </message>
    <message>
        <source>%1 is no longer in the list: nothing was written.</source>
        <translation>Файла %1 больше нет в списке: ничего не записано.</translation>
    </message>
</context>
<context>
    <name>memutil::MemView</name>
    <message>
        <source>Memory Viewer</source>
        <translation>Просмотр памяти</translation>
    </message>
</context>
<context>
    <name>memutil::RecordTableModel</name>
    <message>
        <source>File too large to decode</source>
        <translation>Файл слишком велик для декодирования</translation>
    </message>
    <message>
        <source>Unsupported format</source>
        <translation>Неподдерживаемый формат</translation>
    </message>
</context>
<context>
    <name>memutil::ToolConnection</name>
    <message>
        <source>Ready</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Operation cancelled</source>
        <translation>Операция отменена</translation>
    </message>
    <message>
        <source>Closing</source>
        <translation>Закрытие</translation>
    </message>
    <message>
        <source>Opening</source>
        <translation>Открытие</translation>
    </message>
    <message>
        <source>Erasing</source>
        <translation>Стирание</translation>
    </message>
    <message>
        <source>Ready - %1</source>
        <translation>Готово - %1</translation>
    </message>
</context>
<context>
    <name>memutil::ToolCopyFilesHandler</name>
    <message>
        <source>Copying</source>
        <translation>Копирование</translation>
    </message>
    <message>
        <source>&apos;%1&apos; skipped: its name cannot be sent to the tool</source>
        <translation>&apos;%1&apos; пропущен: его имя нельзя передать прибору</translation>
    </message>
    <message>
        <source>Read status of &apos;%1&apos;...</source>
        <translation>Чтение состояния &apos;%1&apos;...</translation>
    </message>
    <message>
        <source>&apos;%1&apos; given up: no more blocks came</source>
        <translation>&apos;%1&apos; оставлен: блоки больше не приходят</translation>
    </message>
    <message>
        <source>Reading &apos;%1&apos;...</source>
        <translation>Чтение &apos;%1&apos;...</translation>
    </message>
    <message>
        <source>Current project</source>
        <translation>Текущий проект</translation>
    </message>
    <message>
        <source>%1 (the tool holds less than the project)</source>
        <translation>%1 (в приборе меньше, чем в проекте)</translation>
    </message>
    <message>
        <source>Not copied: %1</source>
        <translation>Не скопирован: %1</translation>
    </message>
    <message>
        <source>Reading &apos;%1&apos;: %2 of %3 blocks</source>
        <translation>Чтение &apos;%1&apos;: %2 из %3 блоков</translation>
    </message>
    <message>
        <source>%1 %2/%3 blocks</source>
        <translation>%1 %2/%3 блоков</translation>
    </message>
    <message>
        <source>incomplete: %1</source>
        <translation>не полностью: %1</translation>
    </message>
    <message>
        <source>skipped: %1</source>
        <translation>пропущены: %1</translation>
    </message>
    <message>
        <source>%1 (its status never came)</source>
        <translation>%1 (его состояние так и не пришло)</translation>
    </message>
    <message>
        <source>%1 (%2 of %3 blocks came whole; the copy held before stays)</source>
        <translation>%1 (целиком получено блоков: %2 из %3; прежняя копия сохранена)</translation>
    </message>
    <message>
        <source>not replaced: %1</source>
        <translation>не заменены: %1</translation>
    </message>
    <message>
        <source>%1 (the tool holds another recording: copy the file whole to replace the project&apos;s)</source>
        <translation>%1 (в приборе другая запись: скопируйте файл целиком, чтобы заменить копию в проекте)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; given up: block %2 never came whole</source>
        <translation>&apos;%1&apos; оставлен: блок %2 так и не пришёл целым</translation>
    </message>
    <message>
        <source>%1 (block %2 could not be read again to show that its blocks are of one recording: none was stored)</source>
        <translation>%1 (блок %2 не удалось прочитать повторно, чтобы показать, что блоки файла принадлежат одной записи: ни один не сохранён)</translation>
    </message>
    <message>
        <source>%1 (the tool recorded it anew during the copy: blocks that could not be shown to be of one recording were not stored)</source>
        <translation>%1 (прибор записал его заново во время копирования: блоки, о которых не удалось показать, что они принадлежат одной записи, не сохранены)</translation>
    </message>
</context>
<context>
    <name>memutil::ToolFileControlHander</name>
    <message>
        <source>File Control</source>
        <translation>Управление файлами</translation>
    </message>
    <message>
        <source>&apos;%1&apos; skipped: its name cannot be sent to the tool</source>
        <translation>&apos;%1&apos; пропущен: его имя нельзя передать прибору</translation>
    </message>
    <message>
        <source>skipped: %1</source>
        <translation>пропущены: %1</translation>
    </message>
</context>
<context>
    <name>memutil::ToolGetInfoHandler</name>
    <message>
        <source>Read tool version...</source>
        <translation>Чтение версии прибора...</translation>
    </message>
    <message>
        <source>Read tool serial number...</source>
        <translation>Чтение номера прибора...</translation>
    </message>
    <message>
        <source>Read recorder version...</source>
        <translation>Чтение версии регистратора...</translation>
    </message>
    <message>
        <source>Read status of &apos;%1&apos;...</source>
        <translation>Чтение состояния &apos;%1&apos;...</translation>
    </message>
    <message>
        <source>Acquire All Data Status</source>
        <translation>Считывание состояния всех данных</translation>
    </message>
    <message>
        <source>Read available files...</source>
        <translation>Чтение списка файлов...</translation>
    </message>
    <message>
        <source>tool %1 answered; the data of tool %2 stays. %3</source>
        <translation>ответил прибор %1; данные прибора %2 оставлены в программе. %3</translation>
    </message>
</context>
</TS>
