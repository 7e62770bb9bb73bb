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
    <name>SerialComboBox</name>
    <message>
        <source>%1 (not found)</source>
        <translation>%1 (не найден)</translation>
    </message>
</context>
<context>
    <name>firmware</name>
    <message>
        <source>Invalid format</source>
        <translation>Неверный формат</translation>
    </message>
    <message>
        <source>The image holds no data</source>
        <translation>Образ не содержит данных</translation>
    </message>
    <message>
        <source>The image holds data at %1, beyond the device&apos;s 64 KiB</source>
        <translation>Образ содержит данные по адресу %1, за пределами 64 КиБ памяти устройства</translation>
    </message>
    <message>
        <source>The setting &quot;%1&quot; must be 16 characters</source>
        <translation>Параметр «%1» должен содержать 16 символов</translation>
    </message>
    <message>
        <source>The setting &quot;%1&quot; must be a number from 0 to 65535</source>
        <translation>Параметр «%1» должен быть числом от 0 до 65535</translation>
    </message>
    <message>
        <source>Wrong firmware file: %1</source>
        <translation>Неверный файл прошивки: %1</translation>
    </message>
    <message>
        <source>the image does not decipher; the key (setting &quot;firmware/key&quot;) may differ from the one the file was made with</source>
        <translation>образ не расшифровывается; ключ (параметр &quot;firmware/key&quot;) может отличаться от того, с которым был создан файл</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>строка %1: %2</translation>
    </message>
    <message>
        <source>no end-of-file record: the image may be cut short</source>
        <translation>нет записи конца файла: образ может быть обрезан</translation>
    </message>
    <message>
        <source>is not intel-hex</source>
        <translation>не является записью Intel HEX</translation>
    </message>
    <message>
        <source>holds more than one record</source>
        <translation>содержит больше одной записи</translation>
    </message>
    <message>
        <source>holds a character that is no hex digit</source>
        <translation>содержит знак, не являющийся шестнадцатеричной цифрой</translation>
    </message>
    <message>
        <source>has an odd number of hex digits</source>
        <translation>содержит нечётное число шестнадцатеричных цифр</translation>
    </message>
    <message>
        <source>too short</source>
        <translation>слишком короткая</translation>
    </message>
    <message>
        <source>is longer than the one record its byte count makes</source>
        <translation>длиннее одной записи, которую задаёт её счётчик байтов</translation>
    </message>
    <message>
        <source>invalid checksum</source>
        <translation>неверная контрольная сумма</translation>
    </message>
    <message>
        <source>follows the end-of-file record</source>
        <translation>следует после записи конца файла</translation>
    </message>
    <message>
        <source>unsupported type: 0x%1</source>
        <translation>неподдерживаемый тип записи: 0x%1</translation>
    </message>
    <message>
        <source>is an address record that is not standard (2 bytes at address 0000)</source>
        <translation>содержит нестандартную запись адреса (нужны 2 байта по адресу 0000)</translation>
    </message>
    <message>
        <source>is a start address record that is not standard (4 bytes at address 0000)</source>
        <translation>содержит нестандартную запись стартового адреса (нужны 4 байта по адресу 0000)</translation>
    </message>
    <message>
        <source>is an end-of-file record that holds data</source>
        <translation>содержит запись конца файла с данными</translation>
    </message>
    <message>
        <source>writes address %1 again, which line %2 wrote</source>
        <translation>повторно записывает адрес %1, уже записанный строкой %2</translation>
    </message>
</context>
<context>
    <name>firmware::BurnThread</name>
    <message>
        <source>Operation cancelled by user</source>
        <translation>Операция отменена пользователем</translation>
    </message>
    <message>
        <source>Can&apos;t open input file. %1</source>
        <translation>Не удалось открыть входной файл. %1</translation>
    </message>
    <message>
        <source>Can&apos;t program this file. %1</source>
        <translation>Этот файл нельзя записать. %1</translation>
    </message>
    <message>
        <source>Uploading firmware: &apos;%1&apos; %2</source>
        <translation>Загрузка прошивки: &apos;%1&apos; %2</translation>
    </message>
    <message>
        <source>Can&apos;t open serial port &apos;%1&apos;. %2</source>
        <translation>Не удалось открыть последовательный порт &apos;%1&apos;. %2</translation>
    </message>
    <message>
        <source>The serial line was lost. %1</source>
        <translation>Связь по последовательному порту потеряна. %1</translation>
    </message>
    <message>
        <source>&lt;b&gt;Complete&lt;/b&gt;</source>
        <translation>&lt;b&gt;Завершено&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Failed&lt;/b&gt;</source>
        <translation>&lt;b&gt;Ошибка&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Waiting for device</source>
        <translation>Ожидание устройства</translation>
    </message>
    <message>
        <source>Waiting for device on &apos;%1&apos;...</source>
        <translation>Ожидание устройства на &apos;%1&apos;...</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Задержка</translation>
    </message>
    <message>
        <source>Powerup delay...</source>
        <translation>Задержка после включения питания...</translation>
    </message>
    <message>
        <source>Erasing</source>
        <translation>Стирание</translation>
    </message>
    <message>
        <source>&lt;b&gt;DO NOT TURN OFF&lt;/b&gt; device during programming</source>
        <translation>&lt;b&gt;НЕ ВЫКЛЮЧАЙТЕ&lt;/b&gt; устройство во время программирования</translation>
    </message>
    <message>
        <source>Erasing...</source>
        <translation>Стирание...</translation>
    </message>
    <message>
        <source>Blank Checking</source>
        <translation>Проверка чистоты</translation>
    </message>
    <message>
        <source>Programming</source>
        <translation>Программирование</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>Проверка</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>Reset device</source>
        <translation>Сброс устройства</translation>
    </message>
    <message>
        <source>Found device bootloader: v%1.%2.%3</source>
        <translation>Найден загрузчик устройства: v%1.%2.%3</translation>
    </message>
    <message>
        <source>Existing firmware: v%1.%2.%3</source>
        <translation>Текущая прошивка: v%1.%2.%3</translation>
    </message>
    <message>
        <source>Erase successful</source>
        <translation>Стирание выполнено</translation>
    </message>
    <message>
        <source>Blank check complete, device is blank</source>
        <translation>Проверка чистоты завершена, память устройства чиста</translation>
    </message>
    <message>
        <source>Found bad memory block %1</source>
        <translation>Обнаружен непустой блок памяти %1</translation>
    </message>
    <message>
        <source>Programming complete</source>
        <translation>Программирование завершено</translation>
    </message>
    <message>
        <source>Error while writing memory block %1</source>
        <translation>Ошибка записи блока памяти %1</translation>
    </message>
    <message>
        <source>Verification successful</source>
        <translation>Проверка выполнена успешно</translation>
    </message>
    <message>
        <source>Error while verifying %1</source>
        <translation>Ошибка проверки %1</translation>
    </message>
    <message>
        <source>Data no match %1</source>
        <translation>Данные не совпадают %1</translation>
    </message>
    <message>
        <source>Device is not supported: the device reports id %1, the file is made for id %2</source>
        <translation>Устройство не поддерживается: идентификатор устройства %1, файл предназначен для идентификатора %2</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Стирание</translation>
    </message>
    <message>
        <source>Blank check of %1</source>
        <translation>Проверка чистоты %1</translation>
    </message>
    <message>
        <source>The device is still not blank after %1 erases</source>
        <translation>Устройство не чистое и после %1 стираний</translation>
    </message>
    <message>
        <source>Writing memory block %1</source>
        <translation>Запись блока памяти %1</translation>
    </message>
    <message>
        <source>Verifying %1</source>
        <translation>Проверка %1</translation>
    </message>
    <message>
        <source>%1: no valid answer from the device within %2 s, %3 times; the run is given up</source>
        <translation>%1: нет правильного ответа от устройства за %2 с, %3 раз(а); прошивка прекращена</translation>
    </message>
    <message>
        <source>The device refused the erase (erase guard setting &quot;%1&quot;); asking again in %2 s</source>
        <translation>Устройство отказало в стирании (настройка защиты стирания &quot;%1&quot;); повтор через %2 с</translation>
    </message>
    <message>
        <source>The device refused to write memory block %1 %2 times; the run is given up</source>
        <translation>Устройство %2 раз отказало в записи блока памяти %1; программирование прекращено</translation>
    </message>
    <message>
        <source>The device refused to write memory block %1; asking again in %2 s</source>
        <translation>Устройство отказало в записи блока памяти %1; повтор через %2 с</translation>
    </message>
    <message>
        <source>The device refused the blank check of memory block %1; asking again in %2 s</source>
        <translation>Устройство отказало в проверке чистоты блока памяти %1; повтор через %2 с</translation>
    </message>
    <message>
        <source>The device refused the blank check of memory block %1 %2 times; the run is given up</source>
        <translation>Устройство %2 раз отказало в проверке чистоты блока памяти %1; программирование прекращено</translation>
    </message>
    <message>
        <source>The device refused to read back memory block %1; asking again in %2 s</source>
        <translation>Устройство отказало в чтении блока памяти %1; повтор через %2 с</translation>
    </message>
    <message>
        <source>The device refused to read back memory block %1 %2 times; the run is given up</source>
        <translation>Устройство %2 раз отказало в чтении блока памяти %1; программирование прекращено</translation>
    </message>
    <message>
        <source>The device refused the version request; asking again in %1 s</source>
        <translation>Устройство отказало в запросе версии; повтор через %1 с</translation>
    </message>
    <message>
        <source>The device refused the version request %1 times; the run is given up</source>
        <translation>Устройство %1 раз отказало в запросе версии; прошивка прекращена</translation>
    </message>
    <message>
        <source>the version request</source>
        <translation>запрос версии</translation>
    </message>
    <message>
        <source>The device refused the power-up probe; probing again in %1 s</source>
        <translation>Устройство отказало в опросе при включении; повтор через %1 с</translation>
    </message>
    <message>
        <source>the power-up probe</source>
        <translation>опрос при включении</translation>
    </message>
    <message>
        <source>the erase</source>
        <translation>стирание</translation>
    </message>
    <message>
        <source>The device refused the erase %2 times; the run is given up. Check the erase guard setting &quot;%1&quot;</source>
        <translation>Устройство %2 раз отказало в стирании; программирование прекращено. Проверьте настройку защиты стирания &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the blank check of memory block %1</source>
        <translation>проверку чистоты блока памяти %1</translation>
    </message>
    <message>
        <source>the write of memory block %1</source>
        <translation>запись блока памяти %1</translation>
    </message>
    <message>
        <source>The device&apos;s answer to %1 cannot be read; asking again in %2 s</source>
        <translation>Ответ устройства на %1 не читается; повтор через %2 с</translation>
    </message>
    <message>
        <source>The device&apos;s answer to %1 could not be read %2 times; the run is given up</source>
        <translation>Ответ устройства на %1 %2 раз(а) не читался; прошивка прекращена</translation>
    </message>
    <message>
        <source>the read-back of memory block %1</source>
        <translation>чтение блока памяти %1</translation>
    </message>
</context>
<context>
    <name>firmware::MainDialog</name>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Обзор...</translation>
    </message>
    <message>
        <source>&amp;Serial port:</source>
        <translation>&amp;Последовательный порт:</translation>
    </message>
    <message>
        <source>&amp;Firmware file:</source>
        <translation>&amp;Файл прошивки:</translation>
    </message>
    <message>
        <source>&amp;Start programming</source>
        <translation>&amp;Начать программирование</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>Firmware files (*.txt);;All files (*.*)</source>
        <translation>Файлы прошивки (*.txt);;Все файлы (*.*)</translation>
    </message>
    <message>
        <source>&amp;Break</source>
        <translation>&amp;Прервать</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>An operation is still in progress.
Are you sure you want to exit?</source>
        <translation>Операция ещё выполняется.
Вы действительно хотите выйти?</translation>
    </message>
</context>
</TS>
