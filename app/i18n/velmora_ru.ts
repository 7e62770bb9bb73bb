<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AbstractTool</name>
    <message>
        <source>Directional Probe</source>
        <translation>Инклинометрический зонд</translation>
    </message>
    <message>
        <source>Gamma Module</source>
        <translation>Модуль гамма-каротажа</translation>
    </message>
    <message>
        <source>Near-Bit Sub (AMK)</source>
        <translation>Околодолотный модуль (AMK)</translation>
    </message>
    <message>
        <source>Resistivity Centerfire</source>
        <translation>Прибор сопротивления Centerfire</translation>
    </message>
    <message>
        <source>Resistivity Korvet</source>
        <translation>Прибор сопротивления Korvet</translation>
    </message>
    <message>
        <source>Resistivity VERER</source>
        <translation>Прибор сопротивления VERER</translation>
    </message>
    <message>
        <source>Resistivity APS WPR</source>
        <translation>Прибор сопротивления APS WPR</translation>
    </message>
    <message>
        <source>RSS-124TM</source>
        <translation>РУС-124TM</translation>
    </message>
    <message>
        <source>RSS 120 (UVK)</source>
        <translation>РУС 120 (UVK)</translation>
    </message>
    <message>
        <source>RSS HX-195 (UVK)</source>
        <translation>РУС HX-195 (UVK)</translation>
    </message>
    <message>
        <source>Surface Gear</source>
        <translation>Наземное оборудование</translation>
    </message>
</context>
<context>
    <name>BackgroundWork</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>BackupZip</name>
    <message>
        <source>cannot create the file: %1</source>
        <translation>не удаётся создать файл: %1</translation>
    </message>
    <message>
        <source>cannot start the archive</source>
        <translation>не удаётся начать архив</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>прервано</translation>
    </message>
    <message>
        <source>writing the archive failed: %1</source>
        <translation>сбой записи архива: %1</translation>
    </message>
    <message>
        <source>cannot read the data of &quot;%1&quot;: %2</source>
        <translation>не удаётся прочитать данные «%1»: %2</translation>
    </message>
    <message>
        <source>cannot finish the archive: %1</source>
        <translation>не удаётся завершить архив: %1</translation>
    </message>
</context>
<context>
    <name>BitrunEditDlg</name>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Изменить</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Bitruns</source>
        <translation>Рейсы</translation>
    </message>
    <message>
        <source> (Edit)</source>
        <translation> (правка)</translation>
    </message>
    <message>
        <source> (Read Only)</source>
        <translation> (только чтение)</translation>
    </message>
    <message>
        <source>&lt;b&gt;Could not update changes&lt;/b&gt;&lt;br&gt;</source>
        <translation>&lt;b&gt;Не удалось сохранить изменения&lt;/b&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>Input data is invalid</source>
        <translation>Введены неверные данные</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Вопрос</translation>
    </message>
    <message>
        <source>Install the new Run as active?</source>
        <translation>Сделать новый рейс текущим?</translation>
    </message>
    <message>
        <source>Run #%1</source>
        <translation>Рейс №%1</translation>
    </message>
    <message>
        <source>&lt;b&gt;Could not insert row&lt;/b&gt;&lt;br&gt;</source>
        <translation>&lt;b&gt;Не удалось добавить строку&lt;/b&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>Delete Run</source>
        <translation>Удаление рейса</translation>
    </message>
    <message>
        <source>All data will be lost. Are you sure to continue?</source>
        <translation>Все данные будут потеряны. Продолжить?</translation>
    </message>
    <message>
        <source>&lt;b&gt;Could not delete row&lt;/b&gt;&lt;br&gt;</source>
        <translation>&lt;b&gt;Не удалось удалить строку&lt;/b&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;You can not delete an active Run&lt;/b&gt;</source>
        <translation>&lt;b&gt;Нельзя удалить текущий рейс&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Could not make the run active&lt;/b&gt;&lt;br&gt;</source>
        <translation>&lt;b&gt;Не удалось сделать рейс текущим&lt;/b&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;The run is no longer in the list&lt;/b&gt;&lt;br&gt;Nothing was changed.</source>
        <translation>&lt;b&gt;Рейса больше нет в списке&lt;/b&gt;&lt;br&gt;Ничего не изменено.</translation>
    </message>
</context>
<context>
    <name>BitrunEditDlgClass</name>
    <message>
        <source>Bitruns</source>
        <translation>Рейсы</translation>
    </message>
    <message>
        <source>Create new Run</source>
        <translation>Создать рейс</translation>
    </message>
    <message>
        <source>Delete Run</source>
        <translation>Удалить рейс</translation>
    </message>
    <message>
        <source>Make active</source>
        <translation>Сделать текущим</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Подробности</translation>
    </message>
    <message>
        <source>Run number</source>
        <translation>Номер рейса</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Start Date</source>
        <translation>Дата начала</translation>
    </message>
    <message>
        <source>End Date</source>
        <translation>Дата окончания</translation>
    </message>
    <message>
        <source>Directional Probe</source>
        <translation>Инклинометрический зонд</translation>
    </message>
    <message>
        <source>Drilling Assembly Offset (&lt;b&gt;DAO&lt;/b&gt;)</source>
        <translation>Смещение компоновки (&lt;b&gt;DAO&lt;/b&gt;)</translation>
    </message>
    <message>
        <source>DAO</source>
        <translation>DAO</translation>
    </message>
    <message>
        <source>Drilling Assembly Offset</source>
        <translation>Смещение компоновки</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Серийный номер</translation>
    </message>
    <message>
        <source>Distance to bit</source>
        <translation>Расстояние до долота</translation>
    </message>
    <message>
        <source>Tool Azimuth</source>
        <translation>Азимут прибора</translation>
    </message>
    <message>
        <source>Gamma-Ray Probe</source>
        <translation>Зонд гамма-каротажа</translation>
    </message>
    <message>
        <source>Resistivity Probe</source>
        <translation>Зонд сопротивления</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Модель</translation>
    </message>
</context>
<context>
    <name>Biu03Connection</name>
    <message>
        <source>Can&apos;t open serial port %1. %2.</source>
        <translation>Не удалось открыть последовательный порт %1. %2.</translation>
    </message>
    <message>
        <source>Serial port %1 closed: %2</source>
        <translation>Последовательный порт %1 закрыт: %2</translation>
    </message>
</context>
<context>
    <name>Biu04TestDlg</name>
    <message>
        <source>%1 calibration</source>
        <translation>Калибровка: %1</translation>
    </message>
    <message>
        <source>Add measurements to calculate linear interpolation coefficients</source>
        <translation>Добавьте замеры для расчёта коэффициентов линейной интерполяции</translation>
    </message>
    <message>
        <source>Remove row</source>
        <translation>Удалить строку</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Добавить...</translation>
    </message>
    <message>
        <source>Ca&amp;lculate</source>
        <translation>&amp;Рассчитать</translation>
    </message>
    <message>
        <source>&amp;Read</source>
        <translation>&amp;Считать</translation>
    </message>
    <message>
        <source>&amp;Write</source>
        <translation>&amp;Записать</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Калибровка</translation>
    </message>
    <message>
        <source>Measured value, %1</source>
        <translation>Измеренное значение, %1</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Расчёт</translation>
    </message>
    <message>
        <source>Invalid input in row %1</source>
        <translation>Неверные данные в строке %1</translation>
    </message>
    <message>
        <source>At least two measurements are required for calculation</source>
        <translation>Для расчёта нужно не меньше двух замеров</translation>
    </message>
    <message>
        <source>Tool Power</source>
        <translation>Питание прибора</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>Напряжение</translation>
    </message>
    <message>
        <source>V</source>
        <translation>В</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Ток</translation>
    </message>
    <message>
        <source>mA</source>
        <translation>мА</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Давление</translation>
    </message>
    <message>
        <source>Export to &amp;PDF...</source>
        <translation>Экспорт в &amp;PDF...</translation>
    </message>
    <message>
        <source>Export to &amp;CSV-file...</source>
        <translation>Экспорт в файл &amp;CSV...</translation>
    </message>
    <message>
        <source>BIU04 Calibration Utility</source>
        <translation>Калибровка BIU04</translation>
    </message>
    <message>
        <source>Calibrate</source>
        <translation>Калибровка</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>Power:</source>
        <translation>Питание:</translation>
    </message>
    <message>
        <source>Pulse:</source>
        <translation>Импульс:</translation>
    </message>
    <message>
        <source>Additional functions</source>
        <translation>Дополнительные функции</translation>
    </message>
    <message>
        <source>Change serial number...</source>
        <translation>Изменить серийный номер...</translation>
    </message>
    <message>
        <source>Change capacity bias...</source>
        <translation>Изменить смещение ёмкости...</translation>
    </message>
    <message>
        <source>Pulse test...</source>
        <translation>Тест импульсов...</translation>
    </message>
    <message>
        <source> [hw %1, fw %2]</source>
        <translation> [плата %1, прошивка %2]</translation>
    </message>
    <message>
        <source>Serial: #%1</source>
        <translation>Серийный №%1</translation>
    </message>
    <message>
        <source>Enter new serial number</source>
        <translation>Введите новый серийный номер</translation>
    </message>
    <message>
        <source>Capacity bias</source>
        <translation>Смещение ёмкости</translation>
    </message>
    <message>
        <source>Export to CSV</source>
        <translation>Экспорт в CSV</translation>
    </message>
    <message>
        <source>CSV-files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>Export to PDF</source>
        <translation>Экспорт в PDF</translation>
    </message>
    <message>
        <source>PDF-files (*.pdf)</source>
        <translation>Файлы PDF (*.pdf)</translation>
    </message>
    <message>
        <source>y = %1 × ADC + %2 (%3)</source>
        <translation>y = %1 × АЦП + %2 (%3)</translation>
    </message>
    <message>
        <source>ADC code</source>
        <translation>Код АЦП</translation>
    </message>
    <message>
        <source>Calculated, %1</source>
        <translation>Расчётное, %1</translation>
    </message>
    <message>
        <source>Measured, %1</source>
        <translation>Измеренное, %1</translation>
    </message>
    <message>
        <source>Voltage:</source>
        <translation>Напряжение:</translation>
    </message>
    <message>
        <source>Current:</source>
        <translation>Ток:</translation>
    </message>
    <message>
        <source>Pressure:</source>
        <translation>Давление:</translation>
    </message>
</context>
<context>
    <name>BiuTools</name>
    <message>
        <source>Interface block</source>
        <translation>Интерфейсный блок</translation>
    </message>
    <message>
        <source>Directional Probe</source>
        <translation>Инклинометрический зонд</translation>
    </message>
    <message>
        <source>Remote Display Processor</source>
        <translation>Выносное табло</translation>
    </message>
    <message>
        <source>Depth Logging</source>
        <translation>Блок контроля глубины</translation>
    </message>
    <message>
        <source>Personal Computer</source>
        <translation>Компьютер</translation>
    </message>
    <message>
        <source>Unknown device</source>
        <translation>Неизвестное устройство</translation>
    </message>
</context>
<context>
    <name>CalcDaoDlg</name>
    <message>
        <source>&lt;h1&gt;Driller&apos;s Assembly Offset (DAO) Calculation&lt;/h1&gt;</source>
        <translation>&lt;h1&gt;Расчёт смещения компоновки (DAO)&lt;/h1&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Instructions:&lt;/p&gt;&lt;p&gt;1. Verify that all MWD connections are torqued correctly.&lt;/p&gt;&lt;p&gt;2. Measure the distance from the Mud Motor scribe line to the MWD scribe line clockwise.&lt;/p&gt;&lt;p&gt;3. Measure the circumference of the housing.&lt;/p&gt;&lt;p&gt;4. Enter the values into the fields below.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Порядок действий:&lt;/p&gt;&lt;p&gt;1. Убедитесь, что все соединения MWD затянуты с нужным моментом.&lt;/p&gt;&lt;p&gt;2. Измерьте по часовой стрелке расстояние от метки винтового забойного двигателя до метки MWD.&lt;/p&gt;&lt;p&gt;3. Измерьте длину окружности корпуса.&lt;/p&gt;&lt;p&gt;4. Введите значения в поля ниже.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&amp;Distance Between Scribe Lines</source>
        <translation>&amp;Расстояние между метками</translation>
    </message>
    <message>
        <source>&amp;Housing Circumference</source>
        <translation>&amp;Длина окружности корпуса</translation>
    </message>
    <message>
        <source>Calculated &amp;DAO</source>
        <translation>Рассчитанный &amp;DAO</translation>
    </message>
    <message>
        <source>DAO Calculation</source>
        <translation>Расчёт DAO</translation>
    </message>
    <message>
        <source>Motor</source>
        <translation>ВЗД</translation>
    </message>
    <message>
        <source>circumference</source>
        <translation>длина окружности</translation>
    </message>
</context>
<context>
    <name>ColumnTwins</name>
    <message>
        <source>Rows %1 and %2 name one column: &quot;%3&quot; and &quot;%4&quot; differ at most in the case of A to Z, by which columns are found. Rename one of them.</source>
        <translation>Строки %1 и %2 задают один столбец: «%3» и «%4» различаются не более чем регистром латинских букв A–Z, без учёта которого находятся столбцы. Переименуйте один из них.</translation>
    </message>
</context>
<context>
    <name>CompassView</name>
    <message>
        <source>Set Toolface target</source>
        <translation>Задать целевое положение отклонителя</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Цель</translation>
    </message>
    <message>
        <source>Tool Face Update Order</source>
        <translation>Порядок обновления положения отклонителя</translation>
    </message>
    <message>
        <source>Inner to Outer (Newest to Oldest)</source>
        <translation>Изнутри наружу (от новых к старым)</translation>
    </message>
    <message>
        <source>Outer to Inner (Newest to Oldest)</source>
        <translation>Снаружи внутрь (от новых к старым)</translation>
    </message>
    <message>
        <source>Draw type of Tool Face Angle</source>
        <translation>Отображение положения отклонителя</translation>
    </message>
    <message>
        <source>Sector</source>
        <translation>Сектор</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Метка</translation>
    </message>
    <message>
        <source>Toolface target</source>
        <translation>Целевое положение отклонителя</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Показать</translation>
    </message>
    <message>
        <source>&amp;Change (%1°)...</source>
        <translation>&amp;Изменить (%1°)...</translation>
    </message>
</context>
<context>
    <name>DbSqlConsoleDlg</name>
    <message>
        <source>&amp;Execute</source>
        <translation>&amp;Выполнить</translation>
    </message>
    <message>
        <source>&amp;Result</source>
        <translation>&amp;Результат</translation>
    </message>
    <message>
        <source>&amp;SQL Query</source>
        <translation>&amp;SQL-запрос</translation>
    </message>
    <message>
        <source>SQL Console</source>
        <translation>SQL-консоль</translation>
    </message>
    <message>
        <source>Query OK.</source>
        <translation>Запрос выполнен.</translation>
    </message>
    <message>
        <source>Query OK, number of affected rows: %1</source>
        <translation>Запрос выполнен, затронуто строк: %1</translation>
    </message>
    <message>
        <source>Not run: transactions (BEGIN, COMMIT, ROLLBACK, SAVEPOINT, RELEASE), ATTACH, DETACH and PRAGMAs that set a value are refused here, as they would hold back the program&apos;s own saves. Every statement is saved on its own.</source>
        <translation>Не выполнено: транзакции (BEGIN, COMMIT, ROLLBACK, SAVEPOINT, RELEASE), ATTACH, DETACH и PRAGMA, задающие значение, здесь запрещены, так как они задержали бы сохранения самой программы. Каждый оператор сохраняется отдельно.</translation>
    </message>
</context>
<context>
    <name>DecoderFilterDlg</name>
    <message>
        <source>Filter Settings</source>
        <translation>Настройки фильтров</translation>
    </message>
    <message>
        <source>DC Remove</source>
        <translation>Удаление постоянной составляющей</translation>
    </message>
    <message>
        <source>Low Pass</source>
        <translation>Фильтр нижних частот</translation>
    </message>
    <message>
        <source>Matched</source>
        <translation>Согласованный фильтр</translation>
    </message>
    <message>
        <source>&amp;Gain</source>
        <translation>&amp;Усиление</translation>
    </message>
    <message>
        <source>&amp;Cutoff</source>
        <translation>&amp;Частота среза</translation>
    </message>
    <message>
        <source>&amp;Width</source>
        <translation>&amp;Ширина</translation>
    </message>
    <message>
        <source>Experimental implementation</source>
        <translation>Экспериментальная реализация</translation>
    </message>
</context>
<context>
    <name>DigitizeToolBar</name>
    <message>
        <source>Open File</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>MWD Raw Pressure Files (*.vrraw *.uvraw)</source>
        <translation>Файлы записи давления MWD (*.vrraw *.uvraw)</translation>
    </message>
    <message>
        <source>A raw pressure file cannot be replayed while the receiver samples the pressure</source>
        <translation>Файл записи давления нельзя воспроизводить, пока приёмник измеряет давление</translation>
    </message>
    <message>
        <source>Digitize</source>
        <translation>Оцифровка</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Сохранить файл</translation>
    </message>
    <message>
        <source>Cannot record to &quot;%1&quot;: %2</source>
        <translation>Не удаётся вести запись в &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Replay &quot;%1&quot;</source>
        <translation>Воспроизведение &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Record to &quot;%1&quot;</source>
        <translation>Запись в &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Replay finished</source>
        <translation>Воспроизведение завершено</translation>
    </message>
    <message>
        <source>Pos: %1</source>
        <translation>Поз.: %1</translation>
    </message>
    <message>
        <source>Rec: %1</source>
        <translation>Зап.: %1</translation>
    </message>
    <message>
        <source>Recording to &quot;%1&quot; failed: %2</source>
        <translation>Сбой записи в &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Воспроизвести</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Записать</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>The current receiver configuration is not match with replay file.
Load receiver confiration from replay file?</source>
        <translation>Текущая конфигурация приёмника не совпадает с файлом воспроизведения.
Загрузить конфигурацию приёмника из файла воспроизведения?</translation>
    </message>
    <message>
        <source>Cannot replay &quot;%1&quot;: %2</source>
        <translation>Не удаётся воспроизвести &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>its name ends neither in .vrraw nor in .uvraw, and no recording was replayed before: how its lines make samples is not known</source>
        <translation>его имя не оканчивается ни на .vrraw, ни на .uvraw, а до него ничего не воспроизводилось: неизвестно, как из его строк получаются отсчёты</translation>
    </message>
    <message>
        <source>it is UTF-16 text or holds NUL bytes, and a raw pressure file is 8-bit text</source>
        <translation>это текст UTF-16 или в нём есть байты NUL, а файл записи давления — 8-битный текст</translation>
    </message>
    <message>
        <source>it holds no raw pressure recording (no configuration line and no sample among its first %1 lines)</source>
        <translation>в нём нет записи давления (среди первых %1 строк нет ни строки конфигурации, ни отсчёта)</translation>
    </message>
    <message>
        <source>Replay of &quot;%1&quot; finished: it holds no pressure sample</source>
        <translation>Воспроизведение &quot;%1&quot; завершено: в файле нет ни одного отсчёта давления</translation>
    </message>
</context>
<context>
    <name>DownlinkDlg</name>
    <message>
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Пуск</translation>
    </message>
    <message>
        <source>Downlink Procedures</source>
        <translation>Команды на прибор</translation>
    </message>
    <message>
        <source>Mode #%1</source>
        <translation>Режим №%1</translation>
    </message>
    <message>
        <source>Pumps</source>
        <translation>Насосы</translation>
    </message>
    <message>
        <source>&amp;Downlink type</source>
        <translation>&amp;Тип команды</translation>
    </message>
    <message>
        <source>&amp;Command</source>
        <translation>&amp;Команда</translation>
    </message>
    <message>
        <source>ModeNumber</source>
        <translation>Номер режима</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Downlink completed. Shall we change to mode #%1?</source>
        <translation>Команда передана. Перейти на режим №%1?</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Вкл.</translation>
    </message>
</context>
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
    <name>GammaBhcWidget</name>
    <message>
        <source>&amp;Collar Attenuation Factor</source>
        <translation>&amp;Коэффициент ослабления УБТ</translation>
    </message>
    <message>
        <source>&amp;Mud potassium add</source>
        <translation>&amp;Поправка на калий в растворе</translation>
    </message>
</context>
<context>
    <name>GeomagDlg</name>
    <message>
        <source>Geomagnetic Calculator</source>
        <translation>Геомагнитный калькулятор</translation>
    </message>
    <message>
        <source>Decimal Degrees</source>
        <translation>Десятичные градусы</translation>
    </message>
    <message>
        <source>Degrees, Minutes, Seconds</source>
        <translation>Градусы, минуты, секунды</translation>
    </message>
    <message>
        <source>Height above mean sea level</source>
        <translation>Высота над уровнем моря</translation>
    </message>
    <message>
        <source>&amp;Latitude</source>
        <translation>&amp;Широта</translation>
    </message>
    <message>
        <source>&amp;Longitude</source>
        <translation>&amp;Долгота</translation>
    </message>
    <message>
        <source>&amp;Altitude</source>
        <translation>&amp;Высота</translation>
    </message>
    <message>
        <source>meters</source>
        <translation>м</translation>
    </message>
    <message>
        <source>&amp;Date</source>
        <translation>Д&amp;ата</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Модель</translation>
    </message>
    <message>
        <source>Coordinates</source>
        <translation>Координаты</translation>
    </message>
    <message>
        <source>Declination (Dec)</source>
        <translation>Склонение (Dec)</translation>
    </message>
    <message>
        <source>Inclination (Dip)</source>
        <translation>Наклонение (Dip)</translation>
    </message>
    <message>
        <source>Total Field (Be)</source>
        <translation>Полное поле (Be)</translation>
    </message>
    <message>
        <source>S</source>
        <comment>southern latitude</comment>
        <translation>ю. ш.</translation>
    </message>
    <message>
        <source>N</source>
        <comment>northern latitude</comment>
        <translation>с. ш.</translation>
    </message>
    <message>
        <source>W</source>
        <comment>western longitude</comment>
        <translation>з. д.</translation>
    </message>
    <message>
        <source>E</source>
        <comment>eastern longitude</comment>
        <translation>в. д.</translation>
    </message>
    <message>
        <source>Gauss</source>
        <translation>Гс</translation>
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
    <name>KeptFiles</name>
    <message>
        <source>&quot;%1&quot; is the project open now: nothing else can be written in its place. Please choose another file name.</source>
        <translation>&quot;%1&quot; — открытый сейчас проект: записать что-либо на его место нельзя. Выберите другое имя файла.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is one of the files the open project &quot;%2&quot; keeps beside it while it is open: nothing else can be written in its place. Please choose another file name.</source>
        <translation>&quot;%1&quot; — один из файлов, которые открытый проект &quot;%2&quot; держит рядом с собой, пока он открыт: записать что-либо на его место нельзя. Выберите другое имя файла.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is the project open now: it is not read as another file. Please choose another file.</source>
        <translation>&quot;%1&quot; — открытый сейчас проект: как другой файл он не читается. Выберите другой файл.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is one of the files the open project &quot;%2&quot; keeps beside it while it is open: it is not read as another file. Please choose another file.</source>
        <translation>&quot;%1&quot; — один из файлов, которые открытый проект &quot;%2&quot; держит рядом с собой, пока он открыт: как другой файл он не читается. Выберите другой файл.</translation>
    </message>
</context>
<context>
    <name>KorvetCalibration</name>
    <message>
        <source>&quot;%1&quot; is no number for %2</source>
        <translation>«%1» для %2 не является числом</translation>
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
    <name>LwdMainWindow</name>
    <message>
        <source>Logging While Drilling</source>
        <translation>Каротаж в процессе бурения</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Отчёт</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>&amp;Импорт</translation>
    </message>
    <message>
        <source>&amp;LAS file...</source>
        <translation>Файл &amp;LAS...</translation>
    </message>
    <message>
        <source>&amp;Downhole memory file...</source>
        <translation>Файл скважинной &amp;памяти...</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Сервис</translation>
    </message>
    <message>
        <source>Time-Depth mapping...</source>
        <translation>Привязка время-глубина...</translation>
    </message>
    <message>
        <source>Reset window layout</source>
        <translation>Восстановить расположение окон</translation>
    </message>
    <message>
        <source>Downhole memory file</source>
        <translation>Файл скважинной памяти</translation>
    </message>
    <message>
        <source>Text Files (*.txt);;All Files (*)</source>
        <translation>Текстовые файлы (*.txt);;Все файлы (*)</translation>
    </message>
    <message>
        <source>The log plots are saved to the project file again.</source>
        <translation>Графики каротажа снова сохраняются в файл проекта.</translation>
    </message>
    <message>
        <source>The log plots could not be saved to the project file; the change is kept and saved again with the next change:
%1</source>
        <translation>Не удалось сохранить графики каротажа в файл проекта; изменение сохранено в памяти и будет записано снова при следующем изменении:
%1</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Создать...</translation>
    </message>
    <message>
        <source>&amp;Rename...</source>
        <translation>&amp;Переименовать...</translation>
    </message>
    <message>
        <source>&amp;Delete...</source>
        <translation>&amp;Удалить...</translation>
    </message>
    <message>
        <source>&amp;Manage columns...</source>
        <translation>Настроить &amp;столбцы...</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Are you sure to delete &lt;b&gt;&quot;%1&quot;&lt;/b&gt;?</source>
        <translation>Удалить &lt;b&gt;&quot;%1&quot;&lt;/b&gt;?</translation>
    </message>
    <message>
        <source>Manufacturer</source>
        <translation>Производитель</translation>
    </message>
    <message>
        <source>The table could not be renamed in the project file.</source>
        <translation>Не удалось переименовать таблицу в файле проекта.</translation>
    </message>
    <message>
        <source>The table could not be deleted from the project file.</source>
        <translation>Не удалось удалить таблицу из файла проекта.</translation>
    </message>
    <message>
        <source>Manage columns</source>
        <translation>Настройка столбцов</translation>
    </message>
    <message>
        <source>The columns could not be changed in the project file; the table keeps its columns.</source>
        <translation>Не удалось изменить столбцы в файле проекта; у таблицы остались прежние столбцы.</translation>
    </message>
    <message>
        <source>The table could not be added to the project file.</source>
        <translation>Не удалось добавить таблицу в файл проекта.</translation>
    </message>
    <message>
        <source>The table or its columns changed while the dialog was open: the columns were not changed.</source>
        <translation>Таблица или её столбцы изменились, пока было открыто окно: столбцы не изменены.</translation>
    </message>
    <message>
        <source>The file %1 cannot be imported: %2</source>
        <translation>Файл %1 не может быть импортирован: %2</translation>
    </message>
    <message>
        <source>Reading the memory file...</source>
        <translation>Чтение файла памяти...</translation>
    </message>
</context>
<context>
    <name>LwdRemapDlg</name>
    <message>
        <source>Apply borehole correction</source>
        <translation>Применить поправку за скважину</translation>
    </message>
    <message>
        <source>Source:</source>
        <translation>Источник:</translation>
    </message>
    <message>
        <source>Destination:</source>
        <translation>Назначение:</translation>
    </message>
    <message>
        <source>Depth from:</source>
        <translation>Глубина от:</translation>
    </message>
    <message>
        <source>Depth to:</source>
        <translation>Глубина до:</translation>
    </message>
    <message>
        <source>RND range</source>
        <translation>Диапазон RND</translation>
    </message>
    <message>
        <source>Extended petrophysics functions</source>
        <translation>Расширенные петрофизические функции</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Invalid source/destination columns</source>
        <translation>Неверные столбцы источника или назначения</translation>
    </message>
    <message>
        <source>Invalid depth range</source>
        <translation>Неверный интервал глубин</translation>
    </message>
    <message>
        <source>Copy columns</source>
        <translation>Копирование столбцов</translation>
    </message>
    <message>
        <source>Copy data from source to destination?
WARNING: destination data will be LOST</source>
        <translation>Скопировать данные из источника в назначение?
ВНИМАНИЕ: данные назначения будут ПОТЕРЯНЫ</translation>
    </message>
    <message>
        <source>The sort order could not be stored in the project file.</source>
        <translation>Не удалось сохранить порядок сортировки в файле проекта.</translation>
    </message>
    <message>
        <source>The table or its columns changed during the question: nothing was copied.</source>
        <translation>Таблица или её столбцы изменились, пока ожидался ответ: ничего не скопировано.</translation>
    </message>
</context>
<context>
    <name>MwdConfigKeys</name>
    <message>
        <source>Accelerometer Full Scale</source>
        <translation>Полная шкала акселерометров</translation>
    </message>
    <message>
        <source>Allowed Data Acquisition Time for Mode #</source>
        <translation>Допустимое время сбора данных для режима №</translation>
    </message>
    <message>
        <source>Sensor Correction Coefficients</source>
        <translation>Коэффициенты коррекции датчика</translation>
    </message>
    <message>
        <source>Secondary Battery On</source>
        <translation>Вторая батарея включена</translation>
    </message>
    <message>
        <source>Battery Voltage Averaging Time</source>
        <translation>Время усреднения напряжения батареи</translation>
    </message>
    <message>
        <source>Battery Full Scale</source>
        <translation>Полная шкала батареи</translation>
    </message>
    <message>
        <source>Low Battery Voltage Threshold</source>
        <translation>Порог низкого напряжения батареи</translation>
    </message>
    <message>
        <source>Calculate Magnetic Tool Faces</source>
        <translation>Расчёт магнитного положения отклонителя</translation>
    </message>
    <message>
        <source>Last Sensor Calibration</source>
        <translation>Последняя калибровка датчиков</translation>
    </message>
    <message>
        <source>Directional Automatic Formatting String</source>
        <translation>Строка автоформатирования инклинометрии</translation>
    </message>
    <message>
        <source>Directional Automatic Acquisition Switch</source>
        <translation>Автоматический сбор данных инклинометрии</translation>
    </message>
    <message>
        <source>Directional Automatic Formatting Switch</source>
        <translation>Автоформатирование данных инклинометрии</translation>
    </message>
    <message>
        <source>Dip Angle Tolerance</source>
        <translation>Допуск магнитного наклонения</translation>
    </message>
    <message>
        <source>Saving Down Link Control Commands</source>
        <translation>Сохранение команд управления с поверхности</translation>
    </message>
    <message>
        <source>Down Link Command Time Period</source>
        <translation>Период команды с поверхности</translation>
    </message>
    <message>
        <source>Down Link Type</source>
        <translation>Тип команд с поверхности</translation>
    </message>
    <message>
        <source>Directional Sensor Manufacturer</source>
        <translation>Производитель инклинометрического датчика</translation>
    </message>
    <message>
        <source>Manufacturers Code Number</source>
        <translation>Код производителя</translation>
    </message>
    <message>
        <source>Sensor Power Control</source>
        <translation>Управление питанием датчика</translation>
    </message>
    <message>
        <source>Directional Sensor Part Number</source>
        <translation>Номер модели инклинометрического датчика</translation>
    </message>
    <message>
        <source>Directional Sensor Serial Number</source>
        <translation>Серийный номер инклинометрического датчика</translation>
    </message>
    <message>
        <source>Down Link Control</source>
        <translation>Управление командами с поверхности</translation>
    </message>
    <message>
        <source>Directional Sensor Warmup Time </source>
        <translation>Время прогрева инклинометрического датчика </translation>
    </message>
    <message>
        <source>Inclination Evaluation</source>
        <translation>Оценка зенитного угла</translation>
    </message>
    <message>
        <source>Flow Detection Method</source>
        <translation>Способ определения потока</translation>
    </message>
    <message>
        <source>Flow Evaluation Time</source>
        <translation>Время оценки потока</translation>
    </message>
    <message>
        <source>Gamma Automatic Data Acquisition Switch</source>
        <translation>Автоматический сбор данных гамма-каротажа</translation>
    </message>
    <message>
        <source>Gamma Automatic Data Formatting Switch</source>
        <translation>Автоформатирование данных гамма-каротажа</translation>
    </message>
    <message>
        <source>Gamma Auto Output Format String</source>
        <translation>Строка автоформатирования гамма-каротажа</translation>
    </message>
    <message>
        <source>Maximum Gamma Sampling Time</source>
        <translation>Наибольшее время измерения гамма</translation>
    </message>
    <message>
        <source>Minimum Gamma Sampling Time</source>
        <translation>Наименьшее время измерения гамма</translation>
    </message>
    <message>
        <source>Gravity Tolerance</source>
        <translation>Допуск силы тяжести</translation>
    </message>
    <message>
        <source>Gamma Scale Factor</source>
        <translation>Масштабный коэффициент гамма</translation>
    </message>
    <message>
        <source>Gamma Sensor Power Control</source>
        <translation>Управление питанием датчика гамма</translation>
    </message>
    <message>
        <source>Gamma Data Update Time</source>
        <translation>Время обновления данных гамма</translation>
    </message>
    <message>
        <source>Gamma Sensor Warm up Time</source>
        <translation>Время прогрева датчика гамма</translation>
    </message>
    <message>
        <source>Gamma High Limit for Pulsing</source>
        <translation>Верхний предел гамма для передачи</translation>
    </message>
    <message>
        <source>Header Check</source>
        <translation>Проверка заголовка</translation>
    </message>
    <message>
        <source>Receiver High Pulse Amplitude Limit</source>
        <translation>Верхний предел амплитуды импульса приёмника</translation>
    </message>
    <message>
        <source>Inclination Threshold</source>
        <translation>Порог зенитного угла</translation>
    </message>
    <message>
        <source>Invert Flow Switch</source>
        <translation>Инверсия датчика потока</translation>
    </message>
    <message>
        <source>Job Site Location Information Block</source>
        <translation>Сведения о месте работ</translation>
    </message>
    <message>
        <source>Receiver Low Pulse Amplitude Limit</source>
        <translation>Нижний предел амплитуды импульса приёмника</translation>
    </message>
    <message>
        <source>Magnetic Field Tolerance</source>
        <translation>Допуск магнитного поля</translation>
    </message>
    <message>
        <source>Magnetic Declination</source>
        <translation>Магнитное склонение</translation>
    </message>
    <message>
        <source>Magnetometer Full Scale</source>
        <translation>Полная шкала магнитометров</translation>
    </message>
    <message>
        <source>Mode Number</source>
        <translation>Номер режима</translation>
    </message>
    <message>
        <source>Magnetic Tool Face Type Control</source>
        <translation>Тип магнитного положения отклонителя</translation>
    </message>
    <message>
        <source>x-y Magnetic Field Tolerance</source>
        <translation>Допуск магнитного поля по x-y</translation>
    </message>
    <message>
        <source>Nominal Dip Angle</source>
        <translation>Номинальное магнитное наклонение</translation>
    </message>
    <message>
        <source>Nominal Gravity</source>
        <translation>Номинальная сила тяжести</translation>
    </message>
    <message>
        <source>Nominal Magnetic Field</source>
        <translation>Номинальное магнитное поле</translation>
    </message>
    <message>
        <source>Number of Survey Sequence Transmissions</source>
        <translation>Число передач последовательности замера</translation>
    </message>
    <message>
        <source>Number of Sync Pulses</source>
        <translation>Число импульсов синхронизации</translation>
    </message>
    <message>
        <source>Pumps-On/Off Evaluation Time</source>
        <translation>Время определения включения/выключения насосов</translation>
    </message>
    <message>
        <source>Pumps-On Threshold</source>
        <translation>Порог включения насосов</translation>
    </message>
    <message>
        <source>Pressure Transducer Nominal Full Scale</source>
        <translation>Номинальная полная шкала датчика давления</translation>
    </message>
    <message>
        <source>Pressure Transducer Gain Correction Factor</source>
        <translation>Поправочный коэффициент усиления датчика давления</translation>
    </message>
    <message>
        <source>Pulser Type</source>
        <translation>Тип пульсатора</translation>
    </message>
    <message>
        <source>Pulse Width for Mode #</source>
        <translation>Ширина импульса для режима №</translation>
    </message>
    <message>
        <source>Pulse Width Values</source>
        <translation>Значения ширины импульса</translation>
    </message>
    <message>
        <source>Repeat Sync Word On/Off</source>
        <translation>Повтор слова синхронизации вкл./выкл.</translation>
    </message>
    <message>
        <source>Receive Delay Time</source>
        <translation>Задержка приёма</translation>
    </message>
    <message>
        <source>Survey Header Size</source>
        <translation>Размер заголовка замера</translation>
    </message>
    <message>
        <source>Processor Hardware Serial Number</source>
        <translation>Серийный номер процессорной платы</translation>
    </message>
    <message>
        <source>Sensor Signs</source>
        <translation>Знаки датчиков</translation>
    </message>
    <message>
        <source>Survey Sequence Number for Mode #</source>
        <translation>Номер последовательности замера для режима №</translation>
    </message>
    <message>
        <source>Survey Sequence Definition String #</source>
        <translation>Строка последовательности замера №</translation>
    </message>
    <message>
        <source>Steering Sample Rate</source>
        <translation>Частота измерений при ориентировании</translation>
    </message>
    <message>
        <source>Steering Sample Time</source>
        <translation>Время измерения при ориентировании</translation>
    </message>
    <message>
        <source>Survey Acquisition Mode</source>
        <translation>Режим сбора замера</translation>
    </message>
    <message>
        <source>Survey Delay Time</source>
        <translation>Задержка замера</translation>
    </message>
    <message>
        <source>Survey Sample Rate</source>
        <translation>Частота измерений замера</translation>
    </message>
    <message>
        <source>Survey Sample Time</source>
        <translation>Время измерения замера</translation>
    </message>
    <message>
        <source>Sync Type</source>
        <translation>Тип синхронизации</translation>
    </message>
    <message>
        <source>Sync Window Factor</source>
        <translation>Коэффициент окна синхронизации</translation>
    </message>
    <message>
        <source>Temperature Correction Order</source>
        <translation>Порядок температурной коррекции</translation>
    </message>
    <message>
        <source>Temperature Full Scale</source>
        <translation>Полная шкала температуры</translation>
    </message>
    <message>
        <source>Tool Face Header Size</source>
        <translation>Размер заголовка отклонителя</translation>
    </message>
    <message>
        <source>Transmission Time Limit for Mode #</source>
        <translation>Предел времени передачи для режима №</translation>
    </message>
    <message>
        <source>High Temperature Threshold</source>
        <translation>Порог высокой температуры</translation>
    </message>
    <message>
        <source>True Magnetic ToolFace Angle</source>
        <translation>Магнитное положение отклонителя</translation>
    </message>
    <message>
        <source>Toolface/Logging Sequence Number for Mode #</source>
        <translation>Номер последовательности отклонителя/каротажа для режима №</translation>
    </message>
    <message>
        <source>Toolface/Logging Sequence Definition String #</source>
        <translation>Строка последовательности отклонителя/каротажа №</translation>
    </message>
    <message>
        <source>Transmit Delay Time</source>
        <translation>Задержка передачи</translation>
    </message>
</context>
<context>
    <name>MwdConfiguration</name>
    <message>
        <source>The text of %1 holds a line end, a NUL or a double quote, which a configuration file cannot hold so that it reads back: nothing was written.</source>
        <translation>Текст %1 содержит конец строки, NUL или двойную кавычку, которые файл конфигурации не может сохранить так, чтобы они прочитались обратно: ничего не записано.</translation>
    </message>
</context>
<context>
    <name>MwdDatabase</name>
    <message>
        <source>Velmora data is not found</source>
        <translation>Данные Velmora не найдены</translation>
    </message>
    <message>
        <source>Database version &apos;%1&apos; is not supported</source>
        <translation>Версия базы данных &apos;%1&apos; не поддерживается</translation>
    </message>
    <message>
        <source>Cannot replace file &apos;%1&apos;</source>
        <translation>Не удалось заменить файл &apos;%1&apos;</translation>
    </message>
    <message>
        <source>ULVAREK, Ltd</source>
        <translation>ООО &quot;УЛВАРЕК&quot;</translation>
    </message>
    <message>
        <source>Failed to create new Well</source>
        <translation>Не удалось создать скважину</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; is gone (deleted or moved): %2</source>
        <translation>Файл проекта &quot;%1&quot; больше не существует (удалён или перемещён): %2</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; cannot be opened: it is in the form a project file has while it is open, with a log beside it, and no log can be made in its folder, which cannot be written to. Copy the file into a folder that can be written to and open it there.</source>
        <translation>Файл проекта &quot;%1&quot; не удаётся открыть: он в том виде, какой файл проекта имеет, пока открыт, с журналом рядом, а в его папке журнал создать нельзя: она недоступна для записи. Скопируйте файл в папку, доступную для записи, и откройте его там.</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; cannot be opened: %2</source>
        <translation>Файл проекта &quot;%1&quot; не удаётся открыть: %2</translation>
    </message>
    <message>
        <source>The log &quot;%1&quot; beside the project file is gone (deleted or moved)</source>
        <translation>Журнал &quot;%1&quot; рядом с файлом проекта больше не существует (удалён или перемещён)</translation>
    </message>
    <message>
        <source>The disk of the project file is full</source>
        <translation>Диск с файлом проекта заполнен</translation>
    </message>
    <message>
        <source>The project file cannot be written to: it, its folder or its disk is read-only</source>
        <translation>Файл проекта нельзя изменить: он сам, его папка или диск доступны только для чтения</translation>
    </message>
    <message>
        <source>Another program holds the project file locked</source>
        <translation>Файл проекта заблокирован другой программой</translation>
    </message>
    <message>
        <source>The disk of the project file could not be read or written</source>
        <translation>Ошибка чтения или записи диска с файлом проекта</translation>
    </message>
    <message>
        <source>The project file cannot be opened or made: it cannot be read, or its folder is missing or cannot be written to</source>
        <translation>Файл проекта нельзя открыть или создать: он недоступен для чтения, либо его папки нет или в неё нельзя записывать</translation>
    </message>
    <message>
        <source>The project file is damaged</source>
        <translation>Файл проекта повреждён</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; is gone (deleted or moved)</source>
        <translation>Файл проекта &quot;%1&quot; больше не существует (удалён или перемещён)</translation>
    </message>
    <message>
        <source>Part of the project file cannot be read: %1. It stays open read-only: what could not be read is not shown, and nothing is saved into the file until it is opened again.</source>
        <translation>Часть файла проекта не читается: %1. Файл остаётся открытым только для чтения: то, что не удалось прочитать, не показывается, и в файл ничего не сохраняется, пока он не будет открыт снова.</translation>
    </message>
    <message>
        <source>The log &quot;%1&quot; beside the project file does not read back whole, and it cannot be kept beside it: %2</source>
        <translation>Журнал &quot;%1&quot; рядом с файлом проекта читается не целиком, и его не удаётся сохранить рядом с файлом: %2</translation>
    </message>
    <message>
        <source>its header is damaged, so none of its frames is read</source>
        <translation>его заголовок повреждён, поэтому ни один из его кадров не читается</translation>
    </message>
    <message>
        <source>%1 of its %2 frames are read, and a commit after them is not</source>
        <translation>прочитано %1 из %2 его кадров, а зафиксированная после них запись — нет</translation>
    </message>
    <message>
        <source>%1 of the %2 frames committed to it are read</source>
        <translation>прочитано %1 из %2 зафиксированных в нём кадров</translation>
    </message>
    <message>
        <source>The log &quot;%1&quot; beside the project file does not read back whole: %2. The project opens as far as it reads, and the log is kept as &quot;%3&quot;.</source>
        <translation>Журнал &quot;%1&quot; рядом с файлом проекта читается не целиком: %2. Проект открывается в том объёме, в каком он читается, а журнал сохранён как &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a name of the files the open project &quot;%2&quot; keeps beside it: a new project cannot take it. Please choose another file name.</source>
        <translation>&quot;%1&quot; — имя одного из файлов, которые открытый проект &quot;%2&quot; держит рядом с собой: новый проект не может его занять. Выберите другое имя файла.</translation>
    </message>
    <message>
        <source>The project file &quot;%1&quot; cannot be made: %2</source>
        <translation>Файл проекта &quot;%1&quot; нельзя создать: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder, not a project file</source>
        <translation>&quot;%1&quot; — это папка, а не файл проекта</translation>
    </message>
    <message>
        <source>the journal of a write that did not end lies beside it, and no copy of the two could be made to read them without changing them (%1)</source>
        <translation>рядом с ним лежит журнал незавершённой записи, и сделать их копию, чтобы прочитать их, не изменяя, не удалось (%1)</translation>
    </message>
    <message>
        <source>The file is not a project file</source>
        <translation>Файл не является файлом проекта</translation>
    </message>
    <message>
        <source>this program has it open</source>
        <translation>его держит открытым эта программа</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is the project open now; a new project cannot be created over it. Please choose another file name.</source>
        <translation>«%1» — открытый сейчас проект; создать новый проект поверх него нельзя. Выберите другое имя файла.</translation>
    </message>
    <message>
        <source>Another program holds the project file &quot;%1&quot;: nothing is saved into it until that program lets it go, and what is not saved is kept until then.</source>
        <translation>Файл проекта &quot;%1&quot; занят другой программой: в него ничего не сохраняется, пока она его не отпустит, а несохранённое до тех пор хранится.</translation>
    </message>
    <message>
        <source>The project file is not laid out as a project</source>
        <translation>Файл проекта устроен не как проект</translation>
    </message>
    <message>
        <source>The project file cannot be found</source>
        <translation>Файл проекта не найден</translation>
    </message>
    <message>
        <source>it has no table &quot;%1&quot;</source>
        <translation>в нём нет таблицы &quot;%1&quot;</translation>
    </message>
    <message>
        <source>its table &quot;%1&quot; has no column &quot;%2&quot;</source>
        <translation>в его таблице &quot;%1&quot; нет столбца &quot;%2&quot;</translation>
    </message>
    <message>
        <source>The project file is of a later format, which this program can read but cannot write to</source>
        <translation>Файл проекта записан в более новом формате: эта программа может его читать, но не может в него записывать</translation>
    </message>
</context>
<context>
    <name>MwdRecordEditDlg</name>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
</context>
<context>
    <name>MwdSurveys</name>
    <message>
        <source>Plan</source>
        <translation>План</translation>
    </message>
    <message>
        <source>Decoded</source>
        <translation>Декодированные</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Отчёт</translation>
    </message>
</context>
<context>
    <name>MwdTableSchemaEditDlg</name>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>Псевдоним</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Единица</translation>
    </message>
    <message>
        <source>Decimals</source>
        <translation>Знаков после запятой</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Manage columns</source>
        <translation>Настройка столбцов</translation>
    </message>
</context>
<context>
    <name>MwdTableView</name>
    <message>
        <source>Cu&amp;t</source>
        <translation>Вы&amp;резать</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Вст&amp;авить</translation>
    </message>
    <message>
        <source>&amp;Insert</source>
        <translation>&amp;Добавить</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Изменить</translation>
    </message>
    <message>
        <source>&amp;Rows</source>
        <translation>&amp;Строки</translation>
    </message>
    <message>
        <source>&amp;Items</source>
        <translation>&amp;Ячейки</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Are you sure to clear the selected items?</source>
        <translation>Очистить выделенные ячейки?</translation>
    </message>
    <message>
        <source>Are you sure to delete the selected rows?</source>
        <translation>Удалить выделенные строки?</translation>
    </message>
    <message>
        <source>Relocate Section</source>
        <translation>Сдвиг интервала</translation>
    </message>
    <message>
        <source>Offset By:</source>
        <translation>Сместить на:</translation>
    </message>
    <message>
        <source>The rows could not be deleted from the project file.</source>
        <translation>Не удалось удалить строки из файла проекта.</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Сортировка</translation>
    </message>
    <message>
        <source>The sort order could not be stored in the project file; the table keeps its order.</source>
        <translation>Не удалось сохранить порядок сортировки в файле проекта; порядок строк таблицы не изменён.</translation>
    </message>
    <message>
        <source>The rows are no longer in the table: nothing was changed.</source>
        <translation>Этих строк больше нет в таблице: ничего не изменено.</translation>
    </message>
    <message>
        <source>The selection was lost meanwhile: nothing was changed.</source>
        <translation>Выделение тем временем было потеряно: ничего не изменено.</translation>
    </message>
</context>
<context>
    <name>MwdTables</name>
    <message>
        <source>Surface</source>
        <translation>Наземные данные</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Гамма</translation>
    </message>
    <message>
        <source>The table %1 is too big to open: %2 rows of %3 columns need about %4 MB of memory, more than the %5 MB a table may take</source>
        <translation>Таблица %1 слишком велика, чтобы её открыть: %2 строк по %3 столбцов требуют около %4 МБ памяти, а таблице отводится не более %5 МБ</translation>
    </message>
    <message>
        <source>The table %1 holds two columns named &quot;%2&quot;: the second is shown and found as &quot;%3&quot;.</source>
        <translation>В таблице %1 два столбца с именем «%2»: второй показан и находится как «%3».</translation>
    </message>
    <message>
        <source>The table %1 holds the columns &quot;%2&quot; and &quot;%3&quot;, whose names differ only in the case of A to Z: each is found by its own spelling. Rename one of them in Manage columns.</source>
        <translation>В таблице %1 есть столбцы «%2» и «%3», чьи имена различаются лишь регистром латинских букв A–Z: каждый находится по своему написанию. Переименуйте один из них в окне «Настройка столбцов».</translation>
    </message>
</context>
<context>
    <name>MwdToolConfigDlg</name>
    <message>
        <source>MWD Configuration Files (*.mwd);;All Files (*)</source>
        <translation>Файлы конфигурации MWD (*.mwd);;Все файлы (*)</translation>
    </message>
    <message>
        <source>MWD Configuration</source>
        <translation>Конфигурация MWD</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>&amp;Загрузить</translation>
    </message>
    <message>
        <source>Receiver</source>
        <translation>Приёмник</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Прибор</translation>
    </message>
    <message>
        <source>Compare Both</source>
        <translation>Сравнить</translation>
    </message>
    <message>
        <source>File...</source>
        <translation>Файл...</translation>
    </message>
    <message>
        <source>&amp;Store</source>
        <translation>&amp;Записать</translation>
    </message>
    <message>
        <source>Receiver &amp;&amp; Tool</source>
        <translation>Приёмник и прибор</translation>
    </message>
    <message>
        <source>&amp;Advanced</source>
        <translation>&amp;Дополнительно</translation>
    </message>
    <message>
        <source>Show All</source>
        <translation>Показать все</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>Cannot read file &apos;%1&apos;: %2</source>
        <translation>Не удалось прочитать файл &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>No data in file &apos;%1&apos;</source>
        <translation>В файле &apos;%1&apos; нет данных</translation>
    </message>
    <message>
        <source>Upload Configuration</source>
        <translation>Запись конфигурации</translation>
    </message>
    <message>
        <source>The configuration to upload has Inverse Flow Switch (&lt;b&gt;&quot;InvF&quot;&lt;/b&gt;) is &lt;b&gt;ON&lt;/b&gt;.&lt;br&gt;Do not forget to disable &lt;b&gt;&quot;InvF&quot;&lt;/b&gt; before run.&lt;br&gt;Continue the operation?</source>
        <translation>В записываемой конфигурации инверсия датчика потока (&lt;b&gt;&quot;InvF&quot;&lt;/b&gt;) &lt;b&gt;ВКЛЮЧЕНА&lt;/b&gt;.&lt;br&gt;Не забудьте отключить &lt;b&gt;&quot;InvF&quot;&lt;/b&gt; перед спуском.&lt;br&gt;Продолжить?</translation>
    </message>
    <message>
        <source>The operation was cancelled by the user</source>
        <translation>Операция отменена пользователем</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Сохранить файл</translation>
    </message>
    <message>
        <source>Cannot write file &apos;%1&apos;: %2</source>
        <translation>Не удалось записать файл &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Configuration file retrieved successfully</source>
        <translation>Конфигурация успешно считана</translation>
    </message>
    <message>
        <source>Configurations do NOT match</source>
        <translation>Конфигурации НЕ совпадают</translation>
    </message>
    <message>
        <source>Configurations are identical</source>
        <translation>Конфигурации совпадают</translation>
    </message>
    <message>
        <source>Configuration file upload NOT successful!
Check cable connections and try sending again</source>
        <translation>Конфигурацию записать НЕ удалось!
Проверьте кабельные соединения и повторите запись</translation>
    </message>
    <message>
        <source>Configuration file uploaded successfully</source>
        <translation>Конфигурация успешно записана</translation>
    </message>
    <message>
        <source>Copy this sequence to all survey sequences</source>
        <translation>Копировать эту последовательность во все последовательности замера</translation>
    </message>
    <message>
        <source>Copy this sequence to all tool face sequences</source>
        <translation>Копировать эту последовательность во все последовательности отклонителя</translation>
    </message>
    <message>
        <source>&amp;Recently used</source>
        <translation>&amp;Последние</translation>
    </message>
    <message>
        <source>Save modified configuration</source>
        <translation>Сохранение изменённой конфигурации</translation>
    </message>
    <message>
        <source>The current configuration has been modified.
Do you wish to save over the existing configuration?</source>
        <translation>Текущая конфигурация изменена.
Записать её поверх существующей?</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Выкл.</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Вкл.</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Включено</translation>
    </message>
    <message>
        <source>Survey Sequences</source>
        <translation>Последовательности замера</translation>
    </message>
    <message>
        <source>T/L Sequences</source>
        <translation>Последовательности отклонителя/каротажа</translation>
    </message>
    <message>
        <source>Telemetry Transmission Options</source>
        <translation>Параметры передачи телеметрии</translation>
    </message>
    <message>
        <source>Transmit Delay Time</source>
        <translation>Задержка передачи</translation>
    </message>
    <message>
        <source>Inclination Threshold</source>
        <translation>Порог зенитного угла</translation>
    </message>
    <message>
        <source>Number of Sync Pulses</source>
        <translation>Число импульсов синхронизации</translation>
    </message>
    <message>
        <source>Resync</source>
        <translation>Повтор синхронизации</translation>
    </message>
    <message>
        <source>Mode Settings</source>
        <translation>Настройки режимов</translation>
    </message>
    <message>
        <source>Mode #</source>
        <translation>Режим №</translation>
    </message>
    <message>
        <source>Pulse Width</source>
        <translation>Ширина импульса</translation>
    </message>
    <message>
        <source>Survey Seq. #</source>
        <translation>Посл. замера №</translation>
    </message>
    <message>
        <source>Tool Face Seq. #</source>
        <translation>Посл. отклонителя №</translation>
    </message>
    <message>
        <source>Acq. Time</source>
        <translation>Время сбора</translation>
    </message>
    <message>
        <source>T/L Transmit</source>
        <translation>Передача отклонителя/каротажа</translation>
    </message>
    <message>
        <source>Location Specific Data</source>
        <translation>Данные места работ</translation>
    </message>
    <message>
        <source>Nominal Dip Angle</source>
        <translation>Номинальное магнитное наклонение</translation>
    </message>
    <message>
        <source>Nominal Magnetic Field</source>
        <translation>Номинальное магнитное поле</translation>
    </message>
    <message>
        <source>Total Magnetic Correction</source>
        <translation>Полная магнитная поправка</translation>
    </message>
    <message>
        <source>Flow &amp;&amp; Battery</source>
        <translation>Поток и батарея</translation>
    </message>
    <message>
        <source>Low Voltage Threshold</source>
        <translation>Порог низкого напряжения</translation>
    </message>
    <message>
        <source>Invert Flow Switch</source>
        <translation>Инверсия датчика потока</translation>
    </message>
    <message>
        <source>Flow Evaluation Time</source>
        <translation>Время оценки потока</translation>
    </message>
    <message>
        <source>Gamma Settings</source>
        <translation>Настройки гамма</translation>
    </message>
    <message>
        <source>Scale Factor</source>
        <translation>Масштабный коэффициент</translation>
    </message>
    <message>
        <source>%1 (%2 bits)</source>
        <translation>%1 (%2 бит)</translation>
    </message>
    <message>
        <source>High Limit</source>
        <translation>Верхний предел</translation>
    </message>
    <message>
        <source>Downlink Settings</source>
        <translation>Настройки команд с поверхности</translation>
    </message>
    <message>
        <source>Downlink Control</source>
        <translation>Команды с поверхности</translation>
    </message>
    <message>
        <source>Time Period</source>
        <translation>Период</translation>
    </message>
    <message>
        <source>ModeNumber</source>
        <translation>Номер режима</translation>
    </message>
    <message>
        <source>Rate/Sequence</source>
        <translation>Скорость/последовательность</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>&apos;%1&apos; holds no key of the MWD tool&apos;s configuration (it holds %2): it is the file of another tool, and nothing was loaded.</source>
        <translation>В &apos;%1&apos; нет ни одного ключа конфигурации прибора MWD (в нём: %2): это файл другого прибора, ничего не загружено.</translation>
    </message>
    <message>
        <source>Keys of &apos;%1&apos; that are not of the MWD tool&apos;s configuration were passed over: %2</source>
        <translation>Ключи &apos;%1&apos;, не относящиеся к конфигурации прибора MWD, пропущены: %2</translation>
    </message>
    <message>
        <source>a whole number from %1 to %2</source>
        <translation>целое число от %1 до %2</translation>
    </message>
    <message>
        <source>a number from %1 to %2 with at most %3 decimals</source>
        <translation>число от %1 до %2, не более %3 знаков после точки</translation>
    </message>
    <message>
        <source>On, Off, Enable or Disable</source>
        <translation>On, Off, Enable или Disable</translation>
    </message>
    <message>
        <source>one of %1</source>
        <translation>одно из %1</translation>
    </message>
</context>
<context>
    <name>MwdToolConfigHelpers</name>
    <message>
        <source>Transmission time: &lt;b&gt;%1&lt;/b&gt; Total pulses: &lt;b&gt;%2&lt;/b&gt;</source>
        <translation>Время передачи: &lt;b&gt;%1&lt;/b&gt; Всего импульсов: &lt;b&gt;%2&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Average Update Time</source>
        <translation>Среднее время обновления</translation>
    </message>
    <message>
        <source>Survey Sequence</source>
        <translation>Последовательность замера</translation>
    </message>
    <message>
        <source>Tool Face / Logging Sequence</source>
        <translation>Последовательность отклонителя / каротажа</translation>
    </message>
    <message>
        <source>MWD Variables</source>
        <translation>Переменные MWD</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Receiver</source>
        <translation>Приёмник</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>Прибор</translation>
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
    <name>PdfFileWrite</name>
    <message>
        <source>The PDF could not be finished.</source>
        <translation>Не удалось завершить файл PDF.</translation>
    </message>
</context>
<context>
    <name>PlotEngine</name>
    <message>
        <source>Plot cut short: %1</source>
        <translation>Планшет обрезан: %1</translation>
    </message>
    <message>
        <source>Customer:
Field:
Pad:
Well:
Altitude:</source>
        <translation>Заказчик:
Месторождение:
Куст:
Скважина:
Альтитуда:</translation>
    </message>
    <message>
        <source>%1
%2
%3
%4
%5m</source>
        <translation>%1
%2
%3
%4
%5 м</translation>
    </message>
    <message>
        <source>Date
time</source>
        <translation>Дата
время</translation>
    </message>
    <message>
        <source>MD
m</source>
        <translation>MD
м</translation>
    </message>
    <message>
        <source>TVD
m</source>
        <translation>TVD
м</translation>
    </message>
    <message>
        <source>TVDSS
m</source>
        <translation>TVDSS
м</translation>
    </message>
    <message>
        <source>first %1 h not drawn: page limit</source>
        <translation>первые %1 ч не нарисованы: предел числа страниц</translation>
    </message>
    <message>
        <source>first %1 m not drawn: page limit</source>
        <translation>первые %1 м не нарисованы: предел числа страниц</translation>
    </message>
</context>
<context>
    <name>PlotSettingsDlg</name>
    <message>
        <source>n/a</source>
        <translation>н/д</translation>
    </message>
    <message>
        <source>Plotter settings</source>
        <translation>Настройки планшета</translation>
    </message>
    <message>
        <source>Plot</source>
        <translation>Планшет</translation>
    </message>
    <message>
        <source>Column #%1</source>
        <translation>Колонка №%1</translation>
    </message>
    <message>
        <source>&amp;Add new column</source>
        <translation>&amp;Добавить колонку</translation>
    </message>
    <message>
        <source>&amp;Add curves...</source>
        <translation>Добавить &amp;кривые...</translation>
    </message>
    <message>
        <source>Select curves to append</source>
        <translation>Выберите добавляемые кривые</translation>
    </message>
</context>
<context>
    <name>PlotSettingsDlg::ColumnWidget</name>
    <message>
        <source>Linear</source>
        <translation>Линейная</translation>
    </message>
    <message>
        <source>Logarithmic</source>
        <translation>Логарифмическая</translation>
    </message>
    <message>
        <source>&amp;Value Scale Type</source>
        <translation>&amp;Тип шкалы значений</translation>
    </message>
    <message>
        <source>Value Grid Properties</source>
        <translation>Сетка значений</translation>
    </message>
    <message>
        <source>&amp;Major Division</source>
        <translation>&amp;Основные деления</translation>
    </message>
    <message>
        <source>&amp;Minor Division</source>
        <translation>&amp;Промежуточные деления</translation>
    </message>
    <message>
        <source>&amp;Log Base</source>
        <translation>Основание &amp;логарифма</translation>
    </message>
</context>
<context>
    <name>PlotSettingsDlg::CurveWidget</name>
    <message>
        <source>&amp;Auto</source>
        <translation>&amp;Авто</translation>
    </message>
    <message>
        <source>&amp;Wrap</source>
        <translation>&amp;Перенос</translation>
    </message>
    <message>
        <source>&amp;Filter</source>
        <translation>&amp;Фильтр</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Сведения</translation>
    </message>
    <message>
        <source>&amp;Short Name</source>
        <translation>&amp;Краткое имя</translation>
    </message>
    <message>
        <source>&amp;Unit</source>
        <translation>&amp;Единица</translation>
    </message>
    <message>
        <source>&amp;Description</source>
        <translation>&amp;Описание</translation>
    </message>
    <message>
        <source>X-Range (Values)</source>
        <translation>Диапазон по X (значения)</translation>
    </message>
    <message>
        <source>&amp;Min</source>
        <translation>&amp;Мин.</translation>
    </message>
    <message>
        <source>&amp;Max</source>
        <translation>Мак&amp;с.</translation>
    </message>
    <message>
        <source>&amp;Line Pen</source>
        <translation>&amp;Линия</translation>
    </message>
    <message>
        <source>&amp;Data Marker Size</source>
        <translation>&amp;Размер маркера точек</translation>
    </message>
</context>
<context>
    <name>PlotSettingsDlg::SheetWidget</name>
    <message>
        <source>&amp;Append TVDSS axis to MD-based plot</source>
        <translation>&amp;Добавить ось TVDSS к планшету по MD</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>мм</translation>
    </message>
    <message>
        <source>&amp;Page size</source>
        <translation>&amp;Размер страницы</translation>
    </message>
    <message>
        <source>Border Pen</source>
        <translation>Рамка</translation>
    </message>
    <message>
        <source>Major Ticks Pen</source>
        <translation>Основные деления</translation>
    </message>
    <message>
        <source>Minor Ticks Pen</source>
        <translation>Промежуточные деления</translation>
    </message>
    <message>
        <source>&amp;Font</source>
        <translation>&amp;Шрифт</translation>
    </message>
    <message>
        <source>&amp;Draw gaps up to</source>
        <translation>&amp;Соединять разрывы до</translation>
    </message>
    <message>
        <source>&amp;Comments</source>
        <translation>&amp;Комментарии</translation>
    </message>
</context>
<context>
    <name>PlotterWidget</name>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation>&amp;Настройки...</translation>
    </message>
</context>
<context>
    <name>PlotterWindow</name>
    <message>
        <source>MD - Measured Depth</source>
        <translation>MD - глубина по стволу</translation>
    </message>
    <message>
        <source>TVD - Vertical Depth</source>
        <translation>TVD - вертикальная глубина</translation>
    </message>
    <message>
        <source>TIME - Time Based</source>
        <translation>TIME - по времени</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Сортировка</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>Other...</source>
        <translation>Другой...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Печать...</translation>
    </message>
    <message>
        <source>Export to &amp;PDF...</source>
        <translation>Экспорт в &amp;PDF...</translation>
    </message>
    <message>
        <source>Export to &amp;LAS...</source>
        <translation>Экспорт в &amp;LAS...</translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation>&amp;Настройки...</translation>
    </message>
    <message>
        <source>Enter scale</source>
        <translation>Введите масштаб</translation>
    </message>
    <message>
        <source>Scale 1 :</source>
        <translation>Масштаб 1 :</translation>
    </message>
    <message>
        <source>Export to PDF</source>
        <translation>Экспорт в PDF</translation>
    </message>
    <message>
        <source>PDF-files (*.pdf)</source>
        <translation>Файлы PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be written: %2</source>
        <translation>Не удалось записать файл &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>The plot by TVD cannot be written: no TVD in %1. Run Calculate TVD first.</source>
        <translation>Планшет по TVD не может быть записан: нет TVD в %1. Сначала выполните «Рассчитать TVD».</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was written, but the plot is cut: %2.</source>
        <translation>Файл «%1» записан, но планшет обрезан: %2.</translation>
    </message>
</context>
<context>
    <name>PressureDecoder</name>
    <message>
        <source>Resynchronization</source>
        <translation>Повторная синхронизация</translation>
    </message>
    <message>
        <source>Override sync position for Seq #%1</source>
        <translation>Принудительная синхронизация для посл. №%1</translation>
    </message>
    <message>
        <source>Pumps Up</source>
        <translation>Насосы включены</translation>
    </message>
    <message>
        <source>Pumps Down</source>
        <translation>Насосы выключены</translation>
    </message>
    <message>
        <source>Pressure signal lost and found again: waiting for the next sync</source>
        <translation>Сигнал давления пропадал и появился снова: ожидание следующей синхронизации</translation>
    </message>
</context>
<context>
    <name>PressureEditBox</name>
    <message>
        <source>&amp;Unit of measure</source>
        <translation>&amp;Единица измерения</translation>
    </message>
</context>
<context>
    <name>PressureSettings</name>
    <message>
        <source>MIDA-DI-13P-Ex-01</source>
        <translation>MIDA-DI-13P-Ex-01</translation>
    </message>
</context>
<context>
    <name>PressureSettingsDlg</name>
    <message>
        <source>&amp;Show pumps on waveform</source>
        <translation>&amp;Показывать насосы на графике давления</translation>
    </message>
    <message>
        <source>&amp;Auto-scale pumps range</source>
        <translation>&amp;Автомасштаб диапазона насосов</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Калибровка</translation>
    </message>
    <message>
        <source>Decoder settings</source>
        <translation>Настройки декодера</translation>
    </message>
    <message>
        <source>Pressure Transducer</source>
        <translation>Датчик давления</translation>
    </message>
    <message>
        <source>&amp;Pumps Up Threshold</source>
        <translation>&amp;Порог включения насосов</translation>
    </message>
    <message>
        <source>&amp;High Pulse Limit</source>
        <translation>&amp;Верхний предел импульса</translation>
    </message>
    <message>
        <source>&amp;Low Pulse Limit</source>
        <translation>&amp;Нижний предел импульса</translation>
    </message>
</context>
<context>
    <name>PressureValue</name>
    <message>
        <source>atm</source>
        <translation>атм</translation>
    </message>
    <message>
        <source>atmosphere</source>
        <translation>атмосфера</translation>
    </message>
    <message>
        <source>psi</source>
        <translation>psi</translation>
    </message>
    <message>
        <source>pounds per square inch</source>
        <translation>фунт на кв. дюйм</translation>
    </message>
    <message>
        <source>kPa</source>
        <translation>кПа</translation>
    </message>
    <message>
        <source>kilopascal</source>
        <translation>килопаскаль</translation>
    </message>
    <message>
        <source>MPa</source>
        <translation>МПа</translation>
    </message>
    <message>
        <source>megapascal</source>
        <translation>мегапаскаль</translation>
    </message>
    <message>
        <source>bar</source>
        <translation>бар</translation>
    </message>
    <message>
        <source>n/a</source>
        <translation>н/д</translation>
    </message>
</context>
<context>
    <name>PressureView</name>
    <message>
        <source>Pressure, </source>
        <translation>Давление, </translation>
    </message>
</context>
<context>
    <name>ProjectBackup</name>
    <message>
        <source>the program is closing</source>
        <translation>программа закрывается</translation>
    </message>
    <message>
        <source>cancelled by the operator</source>
        <translation>отменено оператором</translation>
    </message>
    <message>
        <source>Cannot copy the project file: %1</source>
        <translation>Не удалось скопировать файл проекта: %1</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>Не удалось записать «%1»: %2</translation>
    </message>
    <message>
        <source>Cannot make a temporary file: %1</source>
        <translation>Не удалось создать временный файл: %1</translation>
    </message>
    <message>
        <source>Making the backup copy...</source>
        <translation>Создание резервной копии...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>the disk of the temporary copy &quot;%1&quot; is full (%2)</source>
        <translation>диск временной копии &quot;%1&quot; заполнен (%2)</translation>
    </message>
</context>
<context>
    <name>ProjectFileCopy</name>
    <message>
        <source>no open project file</source>
        <translation>нет открытого файла проекта</translation>
    </message>
</context>
<context>
    <name>ProjectRowsDialog</name>
    <message>
        <source>Database error</source>
        <translation>Ошибка базы данных</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>The document has been modified.
Do you want to save your changes?</source>
        <translation>Данные изменены.
Сохранить изменения?</translation>
    </message>
</context>
<context>
    <name>QBusNetwork</name>
    <message>
        <source>The bus server cannot listen on port %1: %2</source>
        <translation>Сервер шины не может принимать подключения на порту %1: %2</translation>
    </message>
    <message>
        <source>The bus server serves %1 clients, the most it can: new connections are closed until one leaves (%2 of them from %3)</source>
        <translation>Сервер шины обслуживает %1 клиентов, больше он не может: новые подключения закрываются, пока кто-то из клиентов не отключится (%2 из них с адреса %3)</translation>
    </message>
</context>
<context>
    <name>QBusNetworkDlg</name>
    <message>
        <source>QBus Network</source>
        <translation>Сеть QBus</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>TCP server</source>
        <translation>TCP-сервер</translation>
    </message>
    <message>
        <source>TCP client</source>
        <translation>TCP-клиент</translation>
    </message>
</context>
<context>
    <name>QDialog</name>
    <message>
        <source>Pulse test</source>
        <translation>Тест импульсов</translation>
    </message>
</context>
<context>
    <name>QMixProgressDlg</name>
    <message>
        <source>Download Configuration</source>
        <translation>Чтение конфигурации</translation>
    </message>
    <message>
        <source>Compare Configurations</source>
        <translation>Сравнение конфигураций</translation>
    </message>
    <message>
        <source>Upload Configuration</source>
        <translation>Запись конфигурации</translation>
    </message>
    <message>
        <source>Storing Configuration to the Tool...</source>
        <translation>Запись конфигурации в прибор...</translation>
    </message>
    <message>
        <source>Retrieving Configuration from the Tool...</source>
        <translation>Чтение конфигурации из прибора...</translation>
    </message>
    <message>
        <source>&lt;b&gt;Please wait. Turning off flow in the Tool...&lt;/b&gt;</source>
        <translation>&lt;b&gt;Подождите. Отключение потока в приборе...&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Error:&lt;/b&gt; Tool is not communicating with receiver</source>
        <translation>&lt;b&gt;Ошибка:&lt;/b&gt; нет связи прибора с приёмником</translation>
    </message>
</context>
<context>
    <name>QMixTermDlg</name>
    <message>
        <source>QBus Tool Communication</source>
        <translation>Связь с прибором по QBus</translation>
    </message>
    <message>
        <source>&amp;Address</source>
        <translation>&amp;Адрес</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <comment>Clear the log window</comment>
        <translation>&amp;Очистить</translation>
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
    <name>QMixTextFile</name>
    <message>
        <source>&quot;%1&quot; cannot be read as configuration entries</source>
        <translation>«%1» не читается как записи конфигурации</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no key: a key begins with a letter</source>
        <translation>&quot;%1&quot; — не ключ: ключ начинается с буквы</translation>
    </message>
    <message>
        <source>the value of %1 holds a NUL byte, which no value may hold</source>
        <translation>значение %1 содержит байт NUL, которого не может быть ни в одном значении</translation>
    </message>
    <message>
        <source>%1 holds %2: &quot;%3&quot; is none</source>
        <translation>значение %1 — %2: &quot;%3&quot; им не является</translation>
    </message>
    <message>
        <source>the value of %1, &quot;%2&quot;, is no number (a text is written in double quotes)</source>
        <translation>значение %1, &quot;%2&quot;, не является числом (текст пишется в двойных кавычках)</translation>
    </message>
    <message>
        <source>%1 holds %2: &quot;%3&quot; is not one</source>
        <translation>значение %1 — %2: &quot;%3&quot; к ним не относится</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>целое число</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>число</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>текст</translation>
    </message>
    <message>
        <source>a list of whole numbers</source>
        <translation>список целых чисел</translation>
    </message>
    <message>
        <source>a list of numbers</source>
        <translation>список чисел</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>ничего</translation>
    </message>
</context>
<context>
    <name>ResKorvetBhcWidget</name>
    <message>
        <source>&amp;Load from file...</source>
        <translation>&amp;Загрузить из файла...</translation>
    </message>
    <message>
        <source>&amp;Save to file...</source>
        <translation>&amp;Сохранить в файл...</translation>
    </message>
    <message>
        <source>&amp;Reset to defaults</source>
        <translation>&amp;Сбросить по умолчанию</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Параметр</translation>
    </message>
    <message>
        <source>Bias</source>
        <translation>Смещение</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Поправка</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; holds no calibration (no group &quot;zero&quot;).</source>
        <translation>В файле &quot;%1&quot; нет калибровки (нет группы &quot;zero&quot;).</translation>
    </message>
    <message>
        <source>Resistivity calibration</source>
        <translation>Калибровка сопротивления</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Сохранить файл</translation>
    </message>
    <message>
        <source>Cannot write the calibration file &quot;%1&quot;.</source>
        <translation>Не удалось записать файл калибровки &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Reset calibration coefficients to default values?</source>
        <translation>Сбросить калибровочные коэффициенты к значениям по умолчанию?</translation>
    </message>
    <message>
        <source>The calibration file &quot;%1&quot; cannot be read: %2</source>
        <translation>Не удалось прочитать файл калибровки &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>ResWprBhcWidget</name>
    <message>
        <source>&amp;Collar size</source>
        <translation>&amp;Диаметр УБТ</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>дюйм</translation>
    </message>
    <message>
        <source>&amp;Hole size</source>
        <translation>&amp;Диаметр скважины</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>мм</translation>
    </message>
    <message>
        <source>&amp;Mud resistivity</source>
        <translation>&amp;Сопротивление раствора</translation>
    </message>
    <message>
        <source>Ω·m</source>
        <translation>Ом·м</translation>
    </message>
</context>
<context>
    <name>RssDtechTool</name>
    <message>
        <source>Magnetic</source>
        <translation>Магнитный</translation>
    </message>
    <message>
        <source>Gravity</source>
        <translation>Гравитационный</translation>
    </message>
    <message>
        <source>Inc Hold</source>
        <translation>Удержание Inc</translation>
    </message>
    <message>
        <source>Inc Hold R</source>
        <translation>Удержание Inc R</translation>
    </message>
    <message>
        <source>Inc Hold L</source>
        <translation>Удержание Inc L</translation>
    </message>
    <message>
        <source>Inc Hold RR</source>
        <translation>Удержание Inc RR</translation>
    </message>
    <message>
        <source>Inc Hold LL</source>
        <translation>Удержание Inc LL</translation>
    </message>
    <message>
        <source>Inc Vertical Hold</source>
        <translation>Удержание вертикали</translation>
    </message>
    <message>
        <source>Neutral</source>
        <translation>Нейтраль</translation>
    </message>
    <message>
        <source>Flow Loop</source>
        <translation>Цикл по расходу</translation>
    </message>
    <message>
        <source>Inc Hold 2</source>
        <translation>Удержание Inc 2</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
</context>
<context>
    <name>SaveFailureDigest</name>
    <message>
        <source>Rows could not be saved to the project file; they are kept and saved again with the next save:
%1</source>
        <translation>Строки не удалось сохранить в файл проекта; они сохранены в памяти и будут записаны при следующем сохранении:
%1</translation>
    </message>
    <message>
        <source>Rows are saved to the project file again.</source>
        <translation>Строки снова сохраняются в файл проекта.</translation>
    </message>
    <message>
        <source>Saves that failed again for the same cause: %1 (%2)</source>
        <translation>Повторных неудачных сохранений по той же причине: %1 (%2)</translation>
    </message>
    <message>
        <source>Rows could not be saved to the project file, which takes nothing while it is open; they are kept only until the project closes:
%1</source>
        <translation>Строки не удалось сохранить в файл проекта, который, пока он открыт, ничего не принимает; они хранятся лишь до закрытия проекта:
%1</translation>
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
    <name>SerialSettingsDlg</name>
    <message>
        <source>Serial port settings</source>
        <translation>Настройки последовательного порта</translation>
    </message>
    <message>
        <source>&amp;Serial port:</source>
        <translation>&amp;Порт:</translation>
    </message>
</context>
<context>
    <name>SessionManager</name>
    <message>
        <source>Pressure sampling cannot start while a raw pressure file is replayed</source>
        <translation>Измерение давления нельзя начать, пока воспроизводится файл записи давления</translation>
    </message>
    <message>
        <source>No project file is open: decoded values are not stored</source>
        <translation>Файл проекта не открыт: декодированные значения не сохраняются</translation>
    </message>
</context>
<context>
    <name>SessionView</name>
    <message>
        <source>&amp;Save to file...</source>
        <translation>&amp;Сохранить в файл...</translation>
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
        <source>Cannot save file &quot;%1&quot;: %2</source>
        <translation>Не удалось сохранить файл &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>ShownText</name>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 и ещё %2</translation>
    </message>
</context>
<context>
    <name>SurveyStation</name>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
</context>
<context>
    <name>TableRowActions</name>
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
        <translation>Переместить &amp;вверх</translation>
    </message>
    <message>
        <source>Move &amp;Down</source>
        <translation>Переместить в&amp;низ</translation>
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
    <name>TargetEditDlg</name>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Изменить</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>&lt;b&gt;Could not insert row&lt;/b&gt;&lt;br&gt;</source>
        <translation>&lt;b&gt;Не удалось добавить строку&lt;/b&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Could not update changes&lt;/b&gt;&lt;br&gt;</source>
        <translation>&lt;b&gt;Не удалось сохранить изменения&lt;/b&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>Input data is invalid</source>
        <translation>Введены неверные данные</translation>
    </message>
    <message>
        <source>Delete Target</source>
        <translation>Удаление цели</translation>
    </message>
    <message>
        <source>All data will be lost. Are you sure to continue?</source>
        <translation>Все данные будут потеряны. Продолжить?</translation>
    </message>
    <message>
        <source>&lt;b&gt;You can not delete an active Target&lt;/b&gt;</source>
        <translation>&lt;b&gt;Нельзя удалить текущую цель&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Could not delete row&lt;/b&gt;&lt;br&gt;</source>
        <translation>&lt;b&gt;Не удалось удалить строку&lt;/b&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Could not make the target active&lt;/b&gt;&lt;br&gt;</source>
        <translation>&lt;b&gt;Не удалось сделать цель текущей&lt;/b&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;The target is no longer in the list&lt;/b&gt;&lt;br&gt;Nothing was changed.</source>
        <translation>&lt;b&gt;Цели больше нет в списке&lt;/b&gt;&lt;br&gt;Ничего не изменено.</translation>
    </message>
</context>
<context>
    <name>TargetEditDlgClass</name>
    <message>
        <source>Target editor</source>
        <translation>Цели бурения</translation>
    </message>
    <message>
        <source>Current Well Targets</source>
        <translation>Цели текущей скважины</translation>
    </message>
    <message>
        <source>Create new Target</source>
        <translation>Создать цель</translation>
    </message>
    <message>
        <source>Delete Target</source>
        <translation>Удалить цель</translation>
    </message>
    <message>
        <source>Set as Active</source>
        <translation>Сделать текущей</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Подробности</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Название</translation>
    </message>
    <message>
        <source>&amp;Vertical Depth</source>
        <translation>&amp;Глубина по вертикали</translation>
    </message>
    <message>
        <source>&amp;Radius</source>
        <translation>&amp;Радиус</translation>
    </message>
    <message>
        <source>Coordinates</source>
        <translation>Координаты</translation>
    </message>
    <message>
        <source>Polar</source>
        <translation>Полярные</translation>
    </message>
    <message>
        <source>Cartesian</source>
        <translation>Прямоугольные</translation>
    </message>
    <message>
        <source>&amp;Directional</source>
        <translation>&amp;Азимут</translation>
    </message>
    <message>
        <source>&amp;Distance</source>
        <translation>&amp;Смещение</translation>
    </message>
    <message>
        <source>+N/-S</source>
        <translation>+С/-Ю</translation>
    </message>
    <message>
        <source>+E/-W</source>
        <translation>+В/-З</translation>
    </message>
</context>
<context>
    <name>TensorClbModelDlg</name>
    <message>
        <source>Coefficient Files (*.mdl);;All Files (*)</source>
        <translation>Файлы коэффициентов (*.mdl);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Sensor Coefficients</source>
        <translation>Коэффициенты датчиков</translation>
    </message>
    <message>
        <source>&amp;Load...</source>
        <translation>&amp;Загрузить...</translation>
    </message>
    <message>
        <source>&amp;Store...</source>
        <translation>&amp;Записать...</translation>
    </message>
    <message>
        <source>&amp;Compare</source>
        <translation>&amp;Сравнить</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>&amp;Tool</source>
        <translation>&amp;Прибор</translation>
    </message>
    <message>
        <source>&amp;File...</source>
        <translation>&amp;Файл...</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>Configuration loaded from file &quot;%1&quot;</source>
        <translation>Конфигурация загружена из файла &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Сохранить файл</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;: %2</source>
        <translation>Не удалось записать файл &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Configuration downloaded from tool</source>
        <translation>Конфигурация считана из прибора</translation>
    </message>
    <message>
        <source>Configurations do NOT match</source>
        <translation>Конфигурации НЕ совпадают</translation>
    </message>
    <message>
        <source>Configurations are identical</source>
        <translation>Конфигурации совпадают</translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;: %2</source>
        <translation>Не удалось прочитать файл &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no coefficient model: it lacks %2.</source>
        <translation>&quot;%1&quot; — не модель коэффициентов: в нём нет %2.</translation>
    </message>
    <message>
        <source>The probe sent no coefficient model: it lacks %1.</source>
        <translation>Зонд не передал модель коэффициентов: в ней нет %1.</translation>
    </message>
</context>
<context>
    <name>TensorPressureDecoder</name>
    <message>
        <source>No Survey sequence</source>
        <translation>Нет последовательности замера</translation>
    </message>
    <message>
        <source>Synchronized...</source>
        <translation>Синхронизировано...</translation>
    </message>
    <message>
        <source>Invalid Survey sequence number: %1</source>
        <translation>Неверный номер последовательности замера: %1</translation>
    </message>
    <message>
        <source>Decoding Survey sequence #%1...</source>
        <translation>Декодирование последовательности замера №%1...</translation>
    </message>
    <message>
        <source>Invalid T/L sequence number: %1</source>
        <translation>Неверный номер последовательности отклонителя/каротажа: %1</translation>
    </message>
    <message>
        <source>Decoding T/L sequence #%1...</source>
        <translation>Декодирование последовательности отклонителя/каротажа №%1...</translation>
    </message>
</context>
<context>
    <name>TextLines</name>
    <message>
        <source>Line %1: %2</source>
        <translation>Строка %1: %2</translation>
    </message>
</context>
<context>
    <name>TimeDepthDump</name>
    <message>
        <source>Cannot write the time-depth dump file %1: %2. Its records are kept for the next try.</source>
        <translation>Не удалось записать файл время-глубина %1: %2. Записи сохранены до следующей попытки.</translation>
    </message>
</context>
<context>
    <name>ToolDpTestDlg</name>
    <message>
        <source>Diagnostic Tests</source>
        <translation>Диагностические тесты</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Сведения</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>Серийный номер</translation>
    </message>
    <message>
        <source>Manufacturer</source>
        <translation>Производитель</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Калибровка</translation>
    </message>
    <message>
        <source>Date &amp; Time</source>
        <translation>Дата и время</translation>
    </message>
    <message>
        <source>Flow Switch</source>
        <translation>Датчик потока</translation>
    </message>
    <message>
        <source>Inverse Flow</source>
        <translation>Инверсия потока</translation>
    </message>
    <message>
        <source>Flow State</source>
        <translation>Состояние потока</translation>
    </message>
    <message>
        <source>Battery Power</source>
        <translation>Питание от батареи</translation>
    </message>
    <message>
        <source>Battery 2</source>
        <translation>Батарея 2</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>Напряжение</translation>
    </message>
    <message>
        <source>Tool Face Offset</source>
        <translation>Смещение отклонителя</translation>
    </message>
    <message>
        <source>Instrument Mounting Offset</source>
        <translation>Смещение установки прибора</translation>
    </message>
    <message>
        <source>Drilling Assembly Offset</source>
        <translation>Смещение компоновки</translation>
    </message>
    <message>
        <source>Set Tool Face to 0</source>
        <translation>Установить отклонитель в 0</translation>
    </message>
    <message>
        <source>Acquire Sensor Data</source>
        <translation>Считать данные датчиков</translation>
    </message>
    <message>
        <source>Turn Off</source>
        <translation>Выключить</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>&lt;b&gt;Warning: DAO and TFO will be changed!&lt;/b&gt;&lt;br&gt;&lt;br&gt;Are you sure to continue?</source>
        <translation>&lt;b&gt;Внимание: DAO и TFO будут изменены!&lt;/b&gt;&lt;br&gt;&lt;br&gt;Продолжить?</translation>
    </message>
    <message>
        <source>Pumps On</source>
        <translation>Насосы включены</translation>
    </message>
    <message>
        <source>Pumps Off</source>
        <translation>Насосы выключены</translation>
    </message>
    <message>
        <source>The DAO could not be stored in the project file; nothing was sent to the tool.</source>
        <translation>Не удалось сохранить DAO в файле проекта; в прибор ничего не отправлено.</translation>
    </message>
</context>
<context>
    <name>ToolGenVarsTestDlg</name>
    <message>
        <source>Tool Generic Variables</source>
        <translation>Общие переменные прибора</translation>
    </message>
    <message>
        <source>&amp;Details...</source>
        <translation>&amp;Подробнее...</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Отображение</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Источник</translation>
    </message>
    <message>
        <source>Tool Information</source>
        <translation>Сведения о приборе</translation>
    </message>
</context>
<context>
    <name>ToolInfoPage</name>
    <message>
        <source>Supported tools</source>
        <translation>Поддерживаемые приборы</translation>
    </message>
    <message>
        <source>Variables</source>
        <translation>Переменные</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Единица</translation>
    </message>
    <message>
        <source>Decimals</source>
        <translation>Знаков после запятой</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>Wits</source>
        <translation>WITS</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Calculations</source>
        <translation>Вычисления</translation>
    </message>
    <message>
        <source>Variable</source>
        <translation>Переменная</translation>
    </message>
    <message>
        <source>Argument</source>
        <translation>Аргумент</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Метод</translation>
    </message>
    <message>
        <source>Generic Variables</source>
        <translation>Общие переменные</translation>
    </message>
    <message>
        <source>Decoded</source>
        <translation>Декодированные</translation>
    </message>
    <message>
        <source>en</source>
        <comment>language of the page</comment>
        <translation>ru</translation>
    </message>
    <message>
        <source>Information about supported tools</source>
        <translation>Сведения о поддерживаемых приборах</translation>
    </message>
</context>
<context>
    <name>ToolLinkTestDlg</name>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Пуск</translation>
    </message>
    <message>
        <source>%1. &lt;b&gt;(%2)&lt;/b&gt; Transmit %3 packets (errors: %4)</source>
        <translation>%1. &lt;b&gt;(%2)&lt;/b&gt; Передано пакетов: %3 (ошибок: %4)</translation>
    </message>
</context>
<context>
    <name>ToolLinkTestDlgClass</name>
    <message>
        <source>Communication test</source>
        <translation>Проверка связи</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Пуск</translation>
    </message>
    <message>
        <source>&amp;Loop</source>
        <translation>&amp;Циклически</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Результат</translation>
    </message>
</context>
<context>
    <name>ToolRdpConfigDlg</name>
    <message>
        <source>Remote display config</source>
        <translation>Настройка выносного табло</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Яркость</translation>
    </message>
    <message>
        <source>&amp;Set</source>
        <translation>&amp;Установить</translation>
    </message>
    <message>
        <source>Internal Depth Encoder</source>
        <translation>Встроенный датчик глубины</translation>
    </message>
    <message>
        <source>&amp;Enable</source>
        <translation>&amp;Включить</translation>
    </message>
    <message>
        <source>&amp;Disable</source>
        <translation>&amp;Отключить</translation>
    </message>
    <message>
        <source>Show &amp;Azimuth</source>
        <translation>Показывать &amp;азимут</translation>
    </message>
    <message>
        <source>Show &amp;Inclination</source>
        <translation>Показывать &amp;зенитный угол</translation>
    </message>
    <message>
        <source>Additional functions</source>
        <translation>Дополнительные функции</translation>
    </message>
    <message>
        <source>Set toolface</source>
        <translation>Задать положение отклонителя</translation>
    </message>
    <message>
        <source>TF</source>
        <translation>TF</translation>
    </message>
    <message>
        <source>&amp;ICC inverse ON</source>
        <translation>&amp;Инверсия ICC вкл.</translation>
    </message>
    <message>
        <source>&amp;ICC inverse OFF</source>
        <translation>И&amp;нверсия ICC выкл.</translation>
    </message>
    <message>
        <source>&amp;Set device clock</source>
        <translation>&amp;Установить часы устройства</translation>
    </message>
    <message>
        <source>&amp;Set toolface...</source>
        <translation>&amp;Задать положение отклонителя...</translation>
    </message>
    <message>
        <source>&amp;Reset device</source>
        <translation>&amp;Перезапустить устройство</translation>
    </message>
    <message>
        <source>Not sent: the receiver box is not connected.</source>
        <translation>Не отправлено: приёмник не подключён.</translation>
    </message>
</context>
<context>
    <name>ToolScanDlg</name>
    <message>
        <source>Diagnostics</source>
        <translation>Диагностика</translation>
    </message>
    <message>
        <source>Connecting...(%1)</source>
        <translation>Подключение...(%1)</translation>
    </message>
    <message>
        <source>Not connected or comm. error</source>
        <translation>Нет подключения или ошибка связи</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>WARNING: Need to update PSB firmware</source>
        <translation>ВНИМАНИЕ: требуется обновить прошивку PSB</translation>
    </message>
    <message>
        <source>Serial: %1</source>
        <translation>Серийный номер: %1</translation>
    </message>
    <message>
        <source>Unknown device</source>
        <translation>Неизвестное устройство</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Версия: %1</translation>
    </message>
    <message>
        <source>Hardware ver:%1, Software ver: %2</source>
        <translation>Версия платы: %1, версия ПО: %2</translation>
    </message>
</context>
<context>
    <name>TransducerCalibrationDlg</name>
    <message>
        <source>Pressure calibration</source>
        <translation>Калибровка давления</translation>
    </message>
    <message>
        <source>Input, mA</source>
        <translation>Вход, мА</translation>
    </message>
    <message>
        <source>Calculated, %1</source>
        <translation>Расчётное, %1</translation>
    </message>
    <message>
        <source>Measured, %1</source>
        <translation>Измеренное, %1</translation>
    </message>
    <message>
        <source>Add measurements to calculate linear interpolation coefficients</source>
        <translation>Добавьте замеры для расчёта коэффициентов линейной интерполяции</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Калибровка</translation>
    </message>
    <message>
        <source>At least two measurements are required for calculation</source>
        <translation>Для расчёта нужно не меньше двух замеров</translation>
    </message>
    <message>
        <source>Input data is invalid</source>
        <translation>Введены неверные данные</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Давление</translation>
    </message>
    <message>
        <source>&amp;Calculated</source>
        <translation>&amp;Расчётное</translation>
    </message>
    <message>
        <source>&amp;Measured</source>
        <translation>&amp;Измеренное</translation>
    </message>
</context>
<context>
    <name>TransducerSettingsDlg</name>
    <message>
        <source>Pressure Transducer</source>
        <translation>Датчик давления</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Название</translation>
    </message>
    <message>
        <source>&amp;Measurement range</source>
        <translation>&amp;Диапазон измерения</translation>
    </message>
    <message>
        <source>&amp;Scale factor</source>
        <translation>&amp;Масштабный коэффициент</translation>
    </message>
    <message>
        <source>&amp;Bias offset</source>
        <translation>&amp;Смещение нуля</translation>
    </message>
</context>
<context>
    <name>UnsavedRowsWarning</name>
    <message>
        <source>The changes could not be saved to the project file. They are kept and saved again with the next change.
%1</source>
        <translation>Не удалось сохранить изменения в файл проекта. Они сохранены в памяти и будут записаны снова при следующем изменении.
%1</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранение</translation>
    </message>
    <message>
        <source>Changes that could not be saved to the project file: %1.
They will be lost. %2</source>
        <translation>Изменений, которые не удалось сохранить в файл проекта: %1.
Они будут потеряны. %2</translation>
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
    <name>VarCatalog</name>
    <message>
        <source>Survey Inclination</source>
        <translation>Зенитный угол на замере</translation>
    </message>
    <message>
        <source>Survey Azimuth (uncorrected)</source>
        <translation>Азимут на замере (без поправки)</translation>
    </message>
    <message>
        <source>Survey Azimuth (corrected)</source>
        <translation>Азимут на замере (с поправкой)</translation>
    </message>
    <message>
        <source>Survey Magnetic Toolface</source>
        <translation>Магнитное положение отклонителя на замере</translation>
    </message>
    <message>
        <source>Survey Gravity Toolface</source>
        <translation>Гравитационное положение отклонителя на замере</translation>
    </message>
    <message>
        <source>Survey Automatic Toolface</source>
        <translation>Автоматическое положение отклонителя на замере</translation>
    </message>
    <message>
        <source>Survey North-South Position</source>
        <translation>Смещение на замере по оси север-юг</translation>
    </message>
    <message>
        <source>Survey East-West Position</source>
        <translation>Смещение на замере по оси восток-запад</translation>
    </message>
    <message>
        <source>Survey Dog Leg Severity</source>
        <translation>Интенсивность искривления на замере</translation>
    </message>
    <message>
        <source>Survey Gravity (G)</source>
        <translation>Полное ускорение свободного падения на замере (G)</translation>
    </message>
    <message>
        <source>Survey Magnetic Field</source>
        <translation>Магнитное поле на замере</translation>
    </message>
    <message>
        <source>Survey Magnetic DIP angle</source>
        <translation>Магнитное наклонение на замере</translation>
    </message>
    <message>
        <source>Rotation Inclination</source>
        <translation>Зенитный угол при вращении</translation>
    </message>
    <message>
        <source>Rotation Azimuth</source>
        <translation>Азимут при вращении</translation>
    </message>
    <message>
        <source>Vibration</source>
        <translation>Вибрация</translation>
    </message>
    <message>
        <source>Lateral Vibration</source>
        <translation>Поперечная вибрация</translation>
    </message>
    <message>
        <source>Axial Vibration</source>
        <translation>Осевая вибрация</translation>
    </message>
    <message>
        <source>Shock</source>
        <translation>Удары</translation>
    </message>
    <message>
        <source>Lateral Shock</source>
        <translation>Поперечные удары</translation>
    </message>
    <message>
        <source>Axial Shock</source>
        <translation>Осевые удары</translation>
    </message>
    <message>
        <source>Downhole Fluid Temp (pipe)</source>
        <translation>Температура раствора в скважине (в трубе)</translation>
    </message>
    <message>
        <source>Gamma Ray 1 reading</source>
        <translation>Показание гамма-каротажа 1</translation>
    </message>
    <message>
        <source>WPR Status Word</source>
        <translation>Слово состояния WPR</translation>
    </message>
    <message>
        <source>RSS Inclination</source>
        <translation>Зенитный угол RSS</translation>
    </message>
    <message>
        <source>RSS Downlink Counter</source>
        <translation>Счётчик команд с поверхности RSS</translation>
    </message>
    <message>
        <source>RSS State Mode</source>
        <translation>Режим RSS</translation>
    </message>
    <message>
        <source>RSS State Column</source>
        <translation>Столбец режима RSS</translation>
    </message>
    <message>
        <source>RSS State Row</source>
        <translation>Строка режима RSS</translation>
    </message>
    <message>
        <source>RSS Toolface Position Error</source>
        <translation>Ошибка положения отклонителя RSS</translation>
    </message>
    <message>
        <source>RSS Generator Voltage</source>
        <translation>Напряжение генератора RSS</translation>
    </message>
    <message>
        <source>RSS Max Motor Current</source>
        <translation>Наибольший ток двигателя RSS</translation>
    </message>
    <message>
        <source>RSS Mean Motor Current</source>
        <translation>Средний ток двигателя RSS</translation>
    </message>
    <message>
        <source>RSS Collar RPM</source>
        <translation>Частота вращения корпуса RSS</translation>
    </message>
    <message>
        <source>RSS Delta Min Collar RPM</source>
        <translation>Отклонение наименьшей частоты вращения корпуса RSS</translation>
    </message>
    <message>
        <source>RSS Delta Max Collar RPM</source>
        <translation>Отклонение наибольшей частоты вращения корпуса RSS</translation>
    </message>
    <message>
        <source>RSS Toolface Target</source>
        <translation>Целевое положение отклонителя RSS</translation>
    </message>
    <message>
        <source>RSS Intensivity</source>
        <translation>Интенсивность RSS</translation>
    </message>
    <message>
        <source>RSS Actual Toolface</source>
        <translation>Текущее положение отклонителя RSS</translation>
    </message>
    <message>
        <source>RSS Rotation Speed</source>
        <translation>Частота вращения RSS</translation>
    </message>
    <message>
        <source>RSS Turbine Alternator</source>
        <translation>Турбогенератор RSS</translation>
    </message>
    <message>
        <source>RSS Compensator Pressure</source>
        <translation>Давление в компенсаторе RSS</translation>
    </message>
    <message>
        <source>RSS Diff Pressure</source>
        <translation>Перепад давления RSS</translation>
    </message>
    <message>
        <source>RSS Blade Pressure #1</source>
        <translation>Давление на лопасти RSS №1</translation>
    </message>
    <message>
        <source>RSS Blade Pressure #2</source>
        <translation>Давление на лопасти RSS №2</translation>
    </message>
    <message>
        <source>RSS Blade Pressure #3</source>
        <translation>Давление на лопасти RSS №3</translation>
    </message>
    <message>
        <source>RSS Power Up time</source>
        <translation>Время работы RSS после включения</translation>
    </message>
    <message>
        <source>RSS Downlink Time</source>
        <translation>Время команды с поверхности RSS</translation>
    </message>
    <message>
        <source>RSS Actual Bit-Force Direction</source>
        <translation>Текущее направление усилия на долото RSS</translation>
    </message>
    <message>
        <source>RSS Error Code</source>
        <translation>Код ошибки RSS</translation>
    </message>
    <message>
        <source>Date (Unix Timestamp)</source>
        <translation>Дата (метка времени Unix)</translation>
    </message>
    <message>
        <source>Measured Depth</source>
        <translation>Глубина по стволу</translation>
    </message>
    <message>
        <source>Vertical Depth</source>
        <translation>Глубина по вертикали</translation>
    </message>
    <message>
        <source>True Vertical Depth Sub Sea</source>
        <translation>Абсолютная отметка по вертикали</translation>
    </message>
    <message>
        <source>Standpipe Pressure</source>
        <translation>Давление в стояке</translation>
    </message>
    <message>
        <source>Rate of Penetration</source>
        <translation>Механическая скорость проходки</translation>
    </message>
    <message>
        <source>Hookload</source>
        <translation>Вес на крюке</translation>
    </message>
    <message>
        <source>Weight-on-Bit</source>
        <translation>Нагрузка на долото</translation>
    </message>
    <message>
        <source>Rotary Torque</source>
        <translation>Момент на роторе</translation>
    </message>
    <message>
        <source>Resistivity reading %1 (phase)</source>
        <translation>Сопротивление %1 (по фазе)</translation>
    </message>
    <message>
        <source>Resistivity reading %1 (attenuation)</source>
        <translation>Сопротивление %1 (по затуханию)</translation>
    </message>
    <message>
        <source>Attenuation %1</source>
        <translation>Затухание %1</translation>
    </message>
    <message>
        <source>Phase Difference %1</source>
        <translation>Разность фаз %1</translation>
    </message>
    <message>
        <source>%1 Short</source>
        <translation>%1, короткий зонд</translation>
    </message>
    <message>
        <source>%1 Long</source>
        <translation>%1, длинный зонд</translation>
    </message>
</context>
<context>
    <name>VarlogDlg</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>Last 24 hours</source>
        <translation>Последние 24 часа</translation>
    </message>
    <message>
        <source>Last week</source>
        <translation>Последняя неделя</translation>
    </message>
    <message>
        <source>Custom...</source>
        <translation>Задать...</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>Only variables</source>
        <translation>Только переменные</translation>
    </message>
    <message>
        <source>Only toolfaces</source>
        <translation>Только положение отклонителя</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>&amp;Show:</source>
        <translation>&amp;Показать:</translation>
    </message>
    <message>
        <source>Interval:</source>
        <translation>Интервал:</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Сохранить...</translation>
    </message>
    <message>
        <source>Decoder Log</source>
        <translation>Журнал декодера</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Текущее</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Предыдущее</translation>
    </message>
    <message>
        <source>Date Range</source>
        <translation>Интервал дат</translation>
    </message>
    <message>
        <source>&amp;From:</source>
        <translation>&amp;С:</translation>
    </message>
    <message>
        <source>&amp;To:</source>
        <translation>&amp;По:</translation>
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
    <name>WaveformView</name>
    <message>
        <source>Show pumps on waveform</source>
        <translation>Показывать насосы на графике давления</translation>
    </message>
    <message>
        <source>Pulse amplitude units</source>
        <translation>Единицы амплитуды импульса</translation>
    </message>
    <message>
        <source>Time scale</source>
        <translation>Масштаб времени</translation>
    </message>
    <message>
        <source>x%1</source>
        <translation>×%1</translation>
    </message>
    <message>
        <source>Resync</source>
        <translation>Пересинхронизация</translation>
    </message>
    <message>
        <source>Override sync position</source>
        <translation>Принудительная синхронизация</translation>
    </message>
    <message>
        <source>for Sequence #%1</source>
        <translation>для последовательности №%1</translation>
    </message>
    <message>
        <source>Visual</source>
        <translation>Вид</translation>
    </message>
</context>
<context>
    <name>WellData</name>
    <message>
        <source>True</source>
        <comment>azimuth</comment>
        <translation>Истинный</translation>
    </message>
    <message>
        <source>Magnetic</source>
        <comment>azimuth</comment>
        <translation>Магнитный</translation>
    </message>
    <message>
        <source>Grid</source>
        <comment>azimuth</comment>
        <translation>Дирекционный</translation>
    </message>
    <message>
        <source>Unknown</source>
        <comment>azimuth</comment>
        <translation>Неизвестный</translation>
    </message>
</context>
<context>
    <name>WellEditDlg</name>
    <message>
        <source>&lt;b&gt;#%1&lt;/b&gt; [DAO:%2°]</source>
        <translation>&lt;b&gt;№%1&lt;/b&gt; [DAO:%2°]</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt; [TVD=%2 VS=%3 Dir=%4°]</source>
        <translation>&lt;b&gt;%1&lt;/b&gt; [TVD=%2 VS=%3 Азимут=%4°]</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Карта</translation>
    </message>
    <message>
        <source>&lt;b&gt;Could not update changes&lt;/b&gt;&lt;br&gt;</source>
        <translation>&lt;b&gt;Не удалось сохранить изменения&lt;/b&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>Input data is invalid</source>
        <translation>Введены неверные данные</translation>
    </message>
    <message>
        <source>&lt;br&gt;Latitude = &lt;b&gt;%1&lt;/b&gt;</source>
        <translation>&lt;br&gt;Широта = &lt;b&gt;%1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;Longitude = &lt;b&gt;%1&lt;/b&gt;</source>
        <translation>&lt;br&gt;Долгота = &lt;b&gt;%1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;Dip Angle (Dip) = &lt;b&gt;%1&lt;/b&gt;</source>
        <translation>&lt;br&gt;Магнитное наклонение (Dip) = &lt;b&gt;%1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;Earth&apos;s Magnetic Field (Be) = &lt;b&gt;%1&lt;/b&gt;</source>
        <translation>&lt;br&gt;Магнитное поле Земли (Be) = &lt;b&gt;%1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Geomagnetic</source>
        <translation>Геомагнитные данные</translation>
    </message>
    <message>
        <source>Update well data values?</source>
        <translation>Обновить данные скважины?</translation>
    </message>
</context>
<context>
    <name>WellEditDlgClass</name>
    <message>
        <source>Well settings</source>
        <translation>Настройки скважины</translation>
    </message>
    <message>
        <source>Advanced settings</source>
        <translation>Дополнительные настройки</translation>
    </message>
    <message>
        <source>Service Company</source>
        <translation>Сервисная компания</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Заказчик</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Местоположение</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Месторождение</translation>
    </message>
    <message>
        <source>Pad</source>
        <translation>Куст</translation>
    </message>
    <message>
        <source>Well</source>
        <translation>Скважина</translation>
    </message>
    <message>
        <source>Latitude/Longitude</source>
        <translation>Широта/долгота</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Альтитуда</translation>
    </message>
    <message>
        <source>meters</source>
        <translation>м</translation>
    </message>
    <message>
        <source>North Reference (&lt;b&gt;North&lt;/b&gt;)</source>
        <translation>Тип азимута (&lt;b&gt;North&lt;/b&gt;)</translation>
    </message>
    <message>
        <source>Declination Angle (&lt;b&gt;Dec&lt;/b&gt;)</source>
        <translation>Магнитное склонение (&lt;b&gt;Dec&lt;/b&gt;)</translation>
    </message>
    <message>
        <source>degrees</source>
        <translation>градусы</translation>
    </message>
    <message>
        <source>Dip Angle (&lt;b&gt;Dip&lt;/b&gt;)</source>
        <translation>Магнитное наклонение (&lt;b&gt;Dip&lt;/b&gt;)</translation>
    </message>
    <message>
        <source>Earth&apos;s Magnetic Field (&lt;b&gt;Be&lt;/b&gt;)</source>
        <translation>Магнитное поле Земли (&lt;b&gt;Be&lt;/b&gt;)</translation>
    </message>
    <message>
        <source>Gausses</source>
        <translation>Гс</translation>
    </message>
    <message>
        <source>&amp;Target</source>
        <translation>&amp;Цель</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Рейс</translation>
    </message>
    <message>
        <source>Wellhead origin</source>
        <translation>Координаты устья</translation>
    </message>
    <message>
        <source>Dogleg reference distance</source>
        <translation>Интервал интенсивности искривления</translation>
    </message>
</context>
<context>
    <name>WellReportDlg</name>
    <message>
        <source>Well Report</source>
        <translation>Отчёт по скважине</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Обзор...</translation>
    </message>
    <message>
        <source>&amp;Overwrite existing files</source>
        <translation>&amp;Перезаписывать существующие файлы</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общий</translation>
    </message>
    <message>
        <source>With sensors</source>
        <translation>С данными датчиков</translation>
    </message>
    <message>
        <source>With sensors (ZORQ)</source>
        <translation>С данными датчиков (ZORQ)</translation>
    </message>
    <message>
        <source>&amp;Recalculate</source>
        <translation>Пе&amp;ресчитать</translation>
    </message>
    <message>
        <source>&amp;Generate report (.xls)</source>
        <translation>&amp;Сформировать отчёт (.xls)</translation>
    </message>
    <message>
        <source>Generate LAS (*.las)</source>
        <translation>Сформировать LAS (*.las)</translation>
    </message>
    <message>
        <source>Generate Plot by MD (*.pdf)</source>
        <translation>Сформировать планшет по MD (*.pdf)</translation>
    </message>
    <message>
        <source>Generate Plot by TVD (*.pdf)</source>
        <translation>Сформировать планшет по TVD (*.pdf)</translation>
    </message>
    <message>
        <source>Destination directory</source>
        <translation>Папка назначения</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Имя</translation>
    </message>
    <message>
        <source>&amp;Create in</source>
        <translation>Со&amp;здать в</translation>
    </message>
    <message>
        <source>Directional</source>
        <translation>Инклинометрия</translation>
    </message>
    <message>
        <source>Report template</source>
        <translation>Шаблон отчёта</translation>
    </message>
    <message>
        <source>Logging</source>
        <translation>Каротаж</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Выполнить</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Отчёт</translation>
    </message>
    <message>
        <source>Specify directory name...</source>
        <translation>Укажите имя папки...</translation>
    </message>
    <message>
        <source>Report directory</source>
        <translation>Папка отчёта</translation>
    </message>
    <message>
        <source>The file %1 already exists. Do you want to overwrite it?</source>
        <translation>Файл %1 уже существует. Перезаписать его?</translation>
    </message>
    <message>
        <source>Please, specify report name</source>
        <translation>Укажите имя отчёта</translation>
    </message>
    <message>
        <source>Please, specify report directory</source>
        <translation>Укажите папку отчёта</translation>
    </message>
    <message>
        <source>Could&apos;t create directory for report</source>
        <translation>Не удалось создать папку отчёта</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Пропущено</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отменено</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ОШИБКА</translation>
    </message>
    <message>
        <source>ERROR: %1</source>
        <translation>ОШИБКА: %1</translation>
    </message>
    <message>
        <source>ERROR: no TVD in %1; run Calculate TVD</source>
        <translation>ОШИБКА: нет TVD в %1; выполните «Рассчитать TVD»</translation>
    </message>
</context>
<context>
    <name>WitsConnection</name>
    <message>
        <source>The WITS server cannot listen on port %1: %2</source>
        <translation>Сервер WITS не может принимать подключения на порту %1: %2</translation>
    </message>
    <message>
        <source>The WITS route &quot;%1&quot; is not kept: its code %2 is no WITS code (four digits, record 01 to 99 and item 09 to 99)</source>
        <translation>Маршрут WITS &quot;%1&quot; не сохранён: его код %2 не является кодом WITS (четыре цифры: запись от 01 до 99 и элемент от 09 до 99)</translation>
    </message>
    <message>
        <source>The WITS route &quot;%1&quot; is not kept: it has no code</source>
        <translation>Маршрут WITS &quot;%1&quot; не сохранён: у него нет кода</translation>
    </message>
    <message>
        <source>The WITS routes &quot;%1&quot; and &quot;%2&quot; name one column: they differ at most in the case of A to Z, by which columns are found. A column or value goes by the first route of its own spelling alone; rename one of them in WITS Settings.</source>
        <translation>Маршруты WITS &quot;%1&quot; и &quot;%2&quot; задают один столбец: они различаются не более чем регистром латинских букв A–Z, без учёта которого находятся столбцы. Столбец или значение передаётся только по первому маршруту со своим написанием; переименуйте один из них в настройках WITS.</translation>
    </message>
</context>
<context>
    <name>WitsSettingsDlg</name>
    <message>
        <source>WITS Settings</source>
        <translation>Настройки WITS</translation>
    </message>
    <message>
        <source>Append EOL to packet</source>
        <translation>Добавлять конец строки к пакету</translation>
    </message>
    <message>
        <source>&amp;Log...</source>
        <translation>&amp;Журнал...</translation>
    </message>
    <message>
        <source>Type of connection</source>
        <translation>Тип подключения</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Последовательный порт</translation>
    </message>
    <message>
        <source>TCP client</source>
        <translation>TCP-клиент</translation>
    </message>
    <message>
        <source>TCP server</source>
        <translation>TCP-сервер</translation>
    </message>
    <message>
        <source>UDP</source>
        <translation>UDP</translation>
    </message>
    <message>
        <source>IP address and port number of the server you want to connect</source>
        <translation>IP-адрес и порт сервера для подключения</translation>
    </message>
    <message>
        <source>Port number on your local machine where Velmora should listen for incoming connections</source>
        <translation>Порт этого компьютера, на котором Velmora ждёт входящих подключений</translation>
    </message>
    <message>
        <source>Common parameters</source>
        <translation>Общие параметры</translation>
    </message>
    <message>
        <source>Well Identifier</source>
        <translation>Идентификатор скважины</translation>
    </message>
    <message>
        <source>Sidetrack/Hole Sect No.</source>
        <translation>Номер ствола/секции</translation>
    </message>
    <message>
        <source>Activity Code</source>
        <translation>Код операции</translation>
    </message>
    <message>
        <source>Survey Sequences Format</source>
        <translation>Формат передачи замеров</translation>
    </message>
    <message>
        <source>&amp;Only directional (MD, INC, AZM)</source>
        <translation>&amp;Только инклинометрия (MD, INC, AZM)</translation>
    </message>
    <message>
        <source>&amp;All (MD, TVD, INC, AZM, NORTH, EAST, DLS)</source>
        <translation>&amp;Все (MD, TVD, INC, AZM, NORTH, EAST, DLS)</translation>
    </message>
    <message>
        <source>Auto Send Parameters</source>
        <translation>Автоматически передаваемые параметры</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Параметр</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Код</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>IP address: </source>
        <translation>IP-адрес: </translation>
    </message>
    <message>
        <source>WITS</source>
        <translation>WITS</translation>
    </message>
    <message>
        <source>Reset settings to default values?</source>
        <translation>Сбросить настройки к значениям по умолчанию?</translation>
    </message>
    <message>
        <source>WITS Log</source>
        <translation>Журнал WITS</translation>
    </message>
    <message>
        <source>%1 [track: &quot;%2&quot;]</source>
        <translation>%1 [таблица: &quot;%2&quot;]</translation>
    </message>
    <message>
        <source>Not kept: a WITS code is four digits, record 01 to 99 and item 09 to 99</source>
        <translation>Не сохраняется: код WITS состоит из четырёх цифр, запись от 01 до 99 и элемент от 09 до 99</translation>
    </message>
</context>
<context>
    <name>WitsStandard</name>
    <message>
        <source>Undefined Status</source>
        <translation>Состояние не определено</translation>
    </message>
    <message>
        <source>Rig Up &amp; Tear Down</source>
        <translation>Монтаж и демонтаж буровой</translation>
    </message>
    <message>
        <source>Drilling</source>
        <translation>Бурение</translation>
    </message>
    <message>
        <source>Connection (drilling)</source>
        <translation>Наращивание (бурение)</translation>
    </message>
    <message>
        <source>Reaming</source>
        <translation>Проработка ствола</translation>
    </message>
    <message>
        <source>Hole Opening</source>
        <translation>Расширение ствола</translation>
    </message>
    <message>
        <source>Coring</source>
        <translation>Отбор керна</translation>
    </message>
    <message>
        <source>Condition and/or Circulate mud</source>
        <translation>Обработка и/или промывка раствора</translation>
    </message>
    <message>
        <source>Tripping In</source>
        <translation>Спуск инструмента</translation>
    </message>
    <message>
        <source>Tripping Out</source>
        <translation>Подъём инструмента</translation>
    </message>
    <message>
        <source>Lubricate Rig</source>
        <translation>Смазка оборудования буровой</translation>
    </message>
    <message>
        <source>Rig Repair</source>
        <translation>Ремонт буровой</translation>
    </message>
    <message>
        <source>Cut/Slip Drilling Line</source>
        <translation>Перепуск/отрезка талевого каната</translation>
    </message>
    <message>
        <source>Deviation Survey</source>
        <translation>Инклинометрический замер</translation>
    </message>
    <message>
        <source>Wireline Logs</source>
        <translation>ГИС на кабеле</translation>
    </message>
    <message>
        <source>Run Casing</source>
        <translation>Спуск обсадной колонны</translation>
    </message>
    <message>
        <source>Cementing</source>
        <translation>Цементирование</translation>
    </message>
    <message>
        <source>Plug Back</source>
        <translation>Установка цементного моста</translation>
    </message>
    <message>
        <source>Squeeze Cementing</source>
        <translation>Цементирование под давлением</translation>
    </message>
    <message>
        <source>Wait On Cement</source>
        <translation>ОЗЦ</translation>
    </message>
    <message>
        <source>Drill Cement and/or Float Equipment</source>
        <translation>Разбуривание цемента и/или оснастки</translation>
    </message>
    <message>
        <source>Nipple Up / Nipple Down BOP Stack</source>
        <translation>Монтаж/демонтаж ПВО</translation>
    </message>
    <message>
        <source>Test BOP</source>
        <translation>Опрессовка ПВО</translation>
    </message>
    <message>
        <source>Drill Stem Test</source>
        <translation>Испытание пласта на трубах</translation>
    </message>
    <message>
        <source>Fishing</source>
        <translation>Ловильные работы</translation>
    </message>
    <message>
        <source>Directional Work</source>
        <translation>Работы по ННБ</translation>
    </message>
    <message>
        <source>Well Control</source>
        <translation>Управление скважиной</translation>
    </message>
    <message>
        <source>Stuck Pipe</source>
        <translation>Прихват инструмента</translation>
    </message>
    <message>
        <source>Wait on Weather</source>
        <translation>Ожидание погоды</translation>
    </message>
    <message>
        <source>Subsea</source>
        <translation>Подводные работы</translation>
    </message>
    <message>
        <source>Flow Check</source>
        <translation>Проверка на перелив</translation>
    </message>
    <message>
        <source>Pressure Integrity Test</source>
        <translation>Испытание на приёмистость</translation>
    </message>
    <message>
        <source>Lost Circulation</source>
        <translation>Поглощение раствора</translation>
    </message>
    <message>
        <source>Short Trip In</source>
        <translation>Короткий спуск</translation>
    </message>
    <message>
        <source>Short Trip Out</source>
        <translation>Короткий подъём</translation>
    </message>
</context>
<context>
    <name>depth::DepthDlg</name>
    <message>
        <source>Slips In</source>
        <translation>На клиньях</translation>
    </message>
    <message>
        <source>Enable re-logging</source>
        <translation>Разрешить повторную запись</translation>
    </message>
    <message>
        <source>Write time-depth dump to files</source>
        <translation>Записывать время-глубину в файлы</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Обзор...</translation>
    </message>
    <message>
        <source>Calibrate &amp;DWKS...</source>
        <translation>Калибровка &amp;лебёдки...</translation>
    </message>
    <message>
        <source>Block Height</source>
        <translation>Высота талевого блока</translation>
    </message>
    <message>
        <source>ROP Settings</source>
        <translation>Настройки мех. скорости</translation>
    </message>
    <message>
        <source>ROP</source>
        <translation>Мех. скорость</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <translation>Глубина долота</translation>
    </message>
    <message>
        <source>Hole Depth</source>
        <translation>Забой</translation>
    </message>
    <message>
        <source>DP Depth</source>
        <translation>Глубина инклинометра</translation>
    </message>
    <message>
        <source>GDP Depth</source>
        <translation>Глубина GDP</translation>
    </message>
    <message>
        <source>RES Depth</source>
        <translation>Глубина зонда сопротивления</translation>
    </message>
    <message>
        <source>Depth Control</source>
        <translation>Контроль глубины</translation>
    </message>
    <message>
        <source>Select directory to files</source>
        <translation>Выберите папку для файлов</translation>
    </message>
</context>
<context>
    <name>depth::DrawWorksBiu04</name>
    <message>
        <source>Depth follows the drawworks again from counter %1, the block at %2 m</source>
        <translation>Глубина снова следует за лебёдкой со счётчика %1, талевый блок на %2 м</translation>
    </message>
    <message>
        <source>Drawworks counter %1 ignored: it puts the block at %2 m, far outside the calibrated travel (only %3 to %4 m are taken). Depth stands still until the counter reads sane again.</source>
        <translation>Счётчик лебёдки %1 пропущен: по нему талевый блок на %2 м, далеко за пределами калиброванного хода (принимаются только от %3 до %4 м). Глубина стоит, пока счётчик снова не станет правдоподобным.</translation>
    </message>
    <message>
        <source>Drawworks counter %1 ignored: the block would have jumped from %2 m to %3 m, faster than %4 m/s. Depth stands still until the counter reads sane again.</source>
        <translation>Счётчик лебёдки %1 пропущен: талевый блок перескочил бы с %2 м на %3 м, быстрее %4 м/с. Глубина стоит, пока счётчик снова не станет правдоподобным.</translation>
    </message>
    <message>
        <source>The depth-logging unit did not take the counter %1 loaded into it: it reads %2. Depth follows the unit&apos;s own count; load the block height again.</source>
        <translation>Блок контроля глубины не принял загруженный в него счётчик %1: он показывает %2. Глубина следует собственному счёту этого блока; задайте высоту талевого блока ещё раз.</translation>
    </message>
    <message>
        <source>Counter %1 not loaded into the depth-logging unit: the receiver box is not connected.</source>
        <translation>Счётчик %1 не загружен в блок контроля глубины: приёмник не подключён.</translation>
    </message>
    <message>
        <source>Counter %1 not loaded into the depth-logging unit: the unit does not answer, and depth is not updated.</source>
        <translation>Счётчик %1 не загружен в блок контроля глубины: блок не отвечает, и глубина не обновляется.</translation>
    </message>
    <message>
        <source>Counter %1 not loaded into the depth-logging unit: it holds counters from 0 to %2 only.</source>
        <translation>Счётчик %1 не загружен в блок контроля глубины: он принимает счётчики только от 0 до %2.</translation>
    </message>
    <message>
        <source>Block height %1 m not loaded: the drawworks calibration covers %2 to %3 m, and a load can put the block only from %4 to %5 m.</source>
        <translation>Высота талевого блока %1 м не загружена: калибровка лебёдки охватывает от %2 до %3 м, а загрузка может поставить блок только от %4 до %5 м.</translation>
    </message>
    <message>
        <source>Drawworks counter %1 not used: it came when the link waited for no answer (late, or sent by the unit unasked). Depth waits for an answer the link can tie to its request.</source>
        <translation>Счётчик лебёдки %1 не использован: он пришёл, когда связь не ждала ответа (с опозданием или без запроса от блока). Глубина ждёт ответа, который связь может отнести к своему запросу.</translation>
    </message>
    <message>
        <source>Depth not updated: the depth-logging unit does not answer the link&apos;s requests.</source>
        <translation>Глубина не обновляется: блок контроля глубины не отвечает на запросы связи.</translation>
    </message>
    <message>
        <source>The depth-logging unit answers again: depth follows the drawworks.</source>
        <translation>Блок контроля глубины снова отвечает: глубина следует за лебёдкой.</translation>
    </message>
    <message>
        <source>Counter %1 was not loaded into the depth-logging unit: the link ended before it was sent.</source>
        <translation>Счётчик %1 не был загружен в блок контроля глубины: связь прервалась до его отправки.</translation>
    </message>
    <message>
        <source>Counter %1 was not loaded into the depth-logging unit: the unit does not answer.</source>
        <translation>Счётчик %1 не был загружен в блок контроля глубины: блок не отвечает.</translation>
    </message>
    <message>
        <source>The depth-logging unit answers late, %1 ms after the link&apos;s request: depth follows its answers all the same.</source>
        <translation>Блок контроля глубины отвечает с опозданием, через %1 мс после запроса связи: глубина всё равно следует его ответам.</translation>
    </message>
    <message>
        <source>Counter %1 loaded into the depth-logging unit is not confirmed yet: the link ended before the unit answered. Its first reading after Connect will show whether it took the counter.</source>
        <translation>Счётчик %1, загруженный в блок контроля глубины, ещё не подтверждён: связь прервалась до ответа блока. Его первое показание после подключения покажет, принял ли он счётчик.</translation>
    </message>
    <message>
        <source>The depth-logging unit took the counter %1 loaded before the link ended: depth follows from it.</source>
        <translation>Блок контроля глубины принял счётчик %1, загруженный до того, как связь прервалась: глубина следует от него.</translation>
    </message>
    <message>
        <source>The depth-logging unit took the counter %1 right after an answer that took %2 ms: the block&apos;s travel in that time is not counted; check the bit depth.</source>
        <translation>Блок контроля глубины принял счётчик %1 сразу после ответа, пришедшего через %2 мс: ход талевого блока за это время не учтён; проверьте глубину долота.</translation>
    </message>
    <message>
        <source>Counter %1 loaded into the depth-logging unit is not confirmed: the unit&apos;s reading %2 does not show whether it took it. Depth goes on from the unit&apos;s count without the block&apos;s travel since its reading before the load; check the block height and load it again.</source>
        <translation>Счётчик %1, загруженный в блок контроля глубины, не подтверждён: показание блока %2 не показывает, принял ли он его. Глубина продолжается от счёта блока без хода талевого блока после его показания перед загрузкой; проверьте высоту талевого блока и задайте её ещё раз.</translation>
    </message>
</context>
<context>
    <name>depth::DrawworksLayers</name>
    <message>
        <source>&quot;%1&quot; is no layer: a line holds the counter, &quot;;&quot; and the block height in metres</source>
        <translation>«%1» — не слой калибровки: в строке записываются счётчик, «;» и высота талевого блока в метрах</translation>
    </message>
</context>
<context>
    <name>depth::RopSettingsDlg</name>
    <message>
        <source>&amp;Write ROP to database</source>
        <translation>&amp;Записывать мех. скорость в базу данных</translation>
    </message>
    <message>
        <source> m</source>
        <translation> м</translation>
    </message>
    <message>
        <source>&amp;Distance for update</source>
        <translation>&amp;Интервал обновления</translation>
    </message>
    <message>
        <source>ROP Settings</source>
        <translation>Настройки мех. скорости</translation>
    </message>
</context>
<context>
    <name>depth::drawworks::LayersEditDlg</name>
    <message>
        <source>Text Files (*.txt);;All Files (*)</source>
        <translation>Текстовые файлы (*.txt);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Счётчик</translation>
    </message>
    <message>
        <source>Block Height</source>
        <translation>Высота талевого блока</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Save to file...</source>
        <translation>Сохранить в файл...</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Load from file...</source>
        <translation>Загрузить из файла...</translation>
    </message>
    <message>
        <source>Calibrate Drawworks</source>
        <translation>Калибровка лебёдки</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Сохранить файл</translation>
    </message>
    <message>
        <source>Cannot write %1:
%2</source>
        <translation>Не удалось записать %1:
%2</translation>
    </message>
    <message>
        <source>A calibration needs at least two layers: add a row.</source>
        <translation>Для калибровки нужно не меньше двух слоёв: добавьте строку.</translation>
    </message>
    <message>
        <source>Cannot read %1:
%2</source>
        <translation>Не удалось прочитать %1:
%2</translation>
    </message>
</context>
<context>
    <name>las::LasExport</name>
    <message>
        <source>no curve holds a value: there is no data to write</source>
        <translation>ни одна кривая не содержит значений: записывать нечего</translation>
    </message>
    <message>
        <source>The depths from %1 to %2 m every %3 m make about %4 rows, more than the %5 one LAS file may hold: choose a longer step or a shorter range.</source>
        <translation>Глубины от %1 до %2 м с шагом %3 м дают около %4 строк, больше %5, которые может содержать один LAS-файл: выберите шаг длиннее или диапазон короче.</translation>
    </message>
    <message>
        <source>The start depth %1 m lies past the stop depth %2 m: there is no row to write. Choose a start at or before the stop.</source>
        <translation>Начальная глубина %1 м лежит за конечной глубиной %2 м: записывать нечего. Выберите начало не дальше конца.</translation>
    </message>
</context>
<context>
    <name>las::LasExportOptions</name>
    <message>
        <source>Export options</source>
        <translation>Параметры экспорта</translation>
    </message>
    <message>
        <source>Output comments lines</source>
        <translation>Выводить строки комментариев</translation>
    </message>
    <message>
        <source>Ensure newline at EOF</source>
        <translation>Перевод строки в конце файла</translation>
    </message>
    <message>
        <source>Inverted TVDSS</source>
        <translation>Обратный знак TVDSS</translation>
    </message>
</context>
<context>
    <name>las::LasFileDialog</name>
    <message>
        <source>Import from LAS-file</source>
        <translation>Импорт из LAS-файла</translation>
    </message>
    <message>
        <source>Export to LAS-file</source>
        <translation>Экспорт в LAS-файл</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Сведения</translation>
    </message>
    <message>
        <source>&amp;Service Company</source>
        <translation>&amp;Сервисная компания</translation>
    </message>
    <message>
        <source>&amp;Customer</source>
        <translation>&amp;Заказчик</translation>
    </message>
    <message>
        <source>&amp;Location</source>
        <translation>&amp;Местоположение</translation>
    </message>
    <message>
        <source>&amp;Field</source>
        <translation>Место&amp;рождение</translation>
    </message>
    <message>
        <source>&amp;Well</source>
        <translation>С&amp;кважина</translation>
    </message>
    <message>
        <source>&amp;Depth start</source>
        <translation>&amp;Начальная глубина</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>Конечная &amp;глубина</translation>
    </message>
    <message>
        <source>&amp;Step</source>
        <translation>&amp;Шаг</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>&amp;Параметры...</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Параметр</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Единица</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>New track</source>
        <translation>Новая таблица</translation>
    </message>
    <message>
        <source>Enter new track name:</source>
        <translation>Введите название новой таблицы:</translation>
    </message>
    <message>
        <source>%1 columns, but a logging table holds at most %2 columns: delete %3 rows before OK.</source>
        <translation>Столбцов: %1, но таблица каротажа вмещает не более %2 столбцов: удалите %3 строк(и) перед OK.</translation>
    </message>
    <message>
        <source>The table %1 could not be stored.
%2</source>
        <translation>Не удалось сохранить таблицу %1.
%2</translation>
    </message>
    <message>
        <source>The file %1 could not be written:
%2</source>
        <translation>Не удалось записать файл %1:
%2</translation>
    </message>
    <message>
        <source>LAS-files (*.las);;All Files (*)</source>
        <translation>Файлы LAS (*.las);;Все файлы (*)</translation>
    </message>
    <message>
        <source>No curve holds a value: there is no data to write.</source>
        <translation>Ни одна кривая не содержит значений: записывать нечего.</translation>
    </message>
    <message>
        <source>The file %1 cannot be imported: %2</source>
        <translation>Файл %1 не может быть импортирован: %2</translation>
    </message>
    <message>
        <source>Reading the LAS file...</source>
        <translation>Чтение файла LAS...</translation>
    </message>
</context>
<context>
    <name>las::LasImport</name>
    <message>
        <source>The ~A section holds no data rows: there is nothing to import</source>
        <translation>В секции ~A нет ни одной строки данных: импортировать нечего</translation>
    </message>
    <message>
        <source>a comment line inside the data; comments belong above the ~A line</source>
        <translation>строка комментария среди данных; комментарии допускаются только выше строки ~A</translation>
    </message>
    <message>
        <source>values separated by tabs; LAS values are separated by blanks</source>
        <translation>значения разделены табуляцией; в LAS значения разделяются пробелами</translation>
    </message>
    <message>
        <source>&quot;~a&quot; does not begin the data: section titles are upper case (~A)</source>
        <translation>&quot;~a&quot; не начинает секцию данных: заголовки секций пишутся заглавными буквами (~A)</translation>
    </message>
    <message>
        <source>a curve without a mnemonic before its period; every curve needs a name</source>
        <translation>кривая без мнемоники перед точкой; у каждой кривой должно быть имя</translation>
    </message>
    <message>
        <source>1 curve</source>
        <translation>1 кривой</translation>
    </message>
    <message numerus="yes">
        <source>%n curves</source>
        <translation>
            <numerusform>%n кривой</numerusform>
            <numerusform>%n кривые</numerusform>
            <numerusform>%n кривых</numerusform>
        </translation>
    </message>
    <message>
        <source>The file is too big to import: about %1 rows of %2 need about %3 MB of memory, more than the %4 MB an import may take</source>
        <translation>Файл слишком велик для импорта: строк около %1, по %2 в каждой; им нужно около %3 МБ памяти, больше %4 МБ, допустимых для импорта</translation>
    </message>
    <message>
        <source>a comment after the values; comments belong above the ~A line</source>
        <translation>комментарий после значений; комментарии допускаются только выше строки ~A</translation>
    </message>
    <message>
        <source>The curves &quot;%1&quot; and &quot;%2&quot; name one column: rename one of them.</source>
        <translation>Кривые «%1» и «%2» задают один столбец: переименуйте одну из них.</translation>
    </message>
    <message>
        <source>The import was cancelled.</source>
        <translation>Импорт отменён.</translation>
    </message>
    <message>
        <source>it holds a NUL byte, which no LAS text holds</source>
        <translation>в ней есть байт NUL, которого не бывает в тексте LAS</translation>
    </message>
</context>
<context>
    <name>lwdBhcDlg</name>
    <message>
        <source>Borehole Correction</source>
        <translation>Поправка за скважину</translation>
    </message>
</context>
<context>
    <name>lwdInterpDlg</name>
    <message>
        <source>&amp;Begin Depth:</source>
        <translation>&amp;Начальная глубина:</translation>
    </message>
    <message>
        <source>&amp;End Depth:</source>
        <translation>&amp;Конечная глубина:</translation>
    </message>
    <message>
        <source>Interpolation</source>
        <translation>Интерполяция</translation>
    </message>
</context>
<context>
    <name>lwdTableView</name>
    <message>
        <source>Text Files (*.txt);;All Files (*)</source>
        <translation>Текстовые файлы (*.txt);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Mark As &amp;Valid</source>
        <translation>Отметить как &amp;достоверные</translation>
    </message>
    <message>
        <source>Mark As &amp;Invalid</source>
        <translation>Отметить как &amp;недостоверные</translation>
    </message>
    <message>
        <source>Depth interpolation...</source>
        <translation>Интерполяция глубины...</translation>
    </message>
    <message>
        <source>Relocate selection...</source>
        <translation>Перенести выделенное...</translation>
    </message>
    <message>
        <source>Calculate TVD</source>
        <translation>Рассчитать TVD</translation>
    </message>
    <message>
        <source>Borehole correction...</source>
        <translation>Поправка за скважину...</translation>
    </message>
    <message>
        <source>&amp;Additionally</source>
        <translation>&amp;Дополнительно</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Экспорт</translation>
    </message>
    <message>
        <source>&amp;Excel Sheet...</source>
        <translation>Лист &amp;Excel...</translation>
    </message>
    <message>
        <source>&amp;Text File...</source>
        <translation>&amp;Текстовый файл...</translation>
    </message>
    <message>
        <source>Time-to-&amp;Depth Text File...</source>
        <translation>Текстовый файл время-&amp;глубина...</translation>
    </message>
    <message>
        <source>&amp;Selection mode</source>
        <translation>&amp;Режим выделения</translation>
    </message>
    <message>
        <source>Make &amp;ROP from selection</source>
        <translation>Рассчитать &amp;ROP по выделенному</translation>
    </message>
    <message>
        <source>Time synchronization...</source>
        <translation>Синхронизация по времени...</translation>
    </message>
    <message>
        <source>Remap columns...</source>
        <translation>Переназначить столбцы...</translation>
    </message>
    <message>
        <source>Send selection by &amp;WITS...</source>
        <translation>Отправить выделенное по &amp;WITS...</translation>
    </message>
    <message>
        <source>New survey</source>
        <translation>Новая инклинометрия</translation>
    </message>
    <message>
        <source>Edit survey</source>
        <translation>Изменить инклинометрию</translation>
    </message>
    <message>
        <source>Interpolation</source>
        <translation>Интерполяция</translation>
    </message>
    <message>
        <source>The interval selected already contains the values of depth.
This operation will overwrite the previous values. Continue?</source>
        <translation>Выбранный интервал уже содержит значения глубины.
Операция перезапишет прежние значения. Продолжить?</translation>
    </message>
    <message>
        <source>The well has no &quot;Report&quot; survey track: there is no trajectory to take TVD from.</source>
        <translation>В скважине нет инклинометрии &quot;Report&quot;: вертикальную глубину не по чему рассчитать.</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>The file could not be written:
%1
%2</source>
        <translation>Не удалось записать файл:
%1
%2</translation>
    </message>
    <message>
        <source>Export Bit Depth</source>
        <translation>Экспорт глубины долота</translation>
    </message>
    <message>
        <source>Offset to bit:</source>
        <translation>Смещение до долота:</translation>
    </message>
    <message>
        <source>Records written: %1</source>
        <translation>Записано строк: %1</translation>
    </message>
    <message>
        <source>Time synchronization</source>
        <translation>Синхронизация по времени</translation>
    </message>
    <message>
        <source>No depth was interpolated: the first and the last row selected need a date each, at different times, and the two depths a number each, different ones.</source>
        <translation>Глубины не интерполированы: у первой и последней выделенных строк должны быть даты, причём разные, а обе глубины должны быть числами, не равными друг другу.</translation>
    </message>
    <message>
        <source>Rows left out, their dates lying outside the years 1 to 9999 that the file&apos;s dates hold: %1</source>
        <translation>Пропущено строк с датами вне 1–9999 годов, которые вмещают даты файла: %1</translation>
    </message>
    <message>
        <source>Make ROP</source>
        <translation>Расчёт ROP</translation>
    </message>
    <message>
        <source>No rate of penetration was made: the well has no table with an ROP column.</source>
        <translation>Скорость проходки не рассчитана: в скважине нет таблицы со столбцом ROP.</translation>
    </message>
    <message>
        <source>No rate of penetration was made: it needs two of the rows selected with a date and a depth, the later one not shallower, at a depth the ROP table does not hold yet.</source>
        <translation>Скорость проходки не рассчитана: нужны две выделенные строки с датой и глубиной, причём более поздняя не мельче и на глубине, которой ещё нет в таблице ROP.</translation>
    </message>
    <message>
        <source>The current row has no date: there is no time to move the rows from.</source>
        <translation>У текущей строки нет даты: не от чего сдвигать время строк.</translation>
    </message>
    <message>
        <source>Rows given a depth: %1. Rows without a date, left alone: %2.</source>
        <translation>Строк, получивших глубину: %1. Строк без даты, оставленных без изменений: %2.</translation>
    </message>
    <message>
        <source>Rows without a date, left alone: %1 (they have no time to move).</source>
        <translation>Строк без даты, оставленных без изменений: %1 (у них нет времени, которое можно сдвинуть).</translation>
    </message>
</context>
<context>
    <name>lwdTimeDepthMapDlg</name>
    <message>
        <source>Time: </source>
        <translation>Время: </translation>
    </message>
    <message>
        <source>Depth: </source>
        <translation>Глубина: </translation>
    </message>
    <message>
        <source>Reset undefined depths</source>
        <translation>Сбросить неопределённые глубины</translation>
    </message>
    <message>
        <source>Depth Mapping</source>
        <translation>Привязка по глубине</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Источник</translation>
    </message>
    <message>
        <source>Destination</source>
        <translation>Назначение</translation>
    </message>
    <message>
        <source>Offset to bit:</source>
        <translation>Смещение до долота:</translation>
    </message>
    <message>
        <source>Maximum interpolation interval</source>
        <translation>Наибольший интервал интерполяции</translation>
    </message>
    <message>
        <source>Depth:</source>
        <translation>Глубина:</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Время:</translation>
    </message>
    <message>
        <source>Select source</source>
        <translation>Выберите источник</translation>
    </message>
    <message>
        <source>From file...</source>
        <translation>Из файла...</translation>
    </message>
    <message>
        <source>Text files (*.txt  *.csv);;All Files (*)</source>
        <translation>Текстовые файлы (*.txt  *.csv);;Все файлы (*)</translation>
    </message>
    <message>
        <source>No time and depth were read from the chosen files; the source stays as it was.</source>
        <translation>Из выбранных файлов не прочитано ни одной пары времени и глубины; источник остался прежним.</translation>
    </message>
    <message>
        <source>No depth was mapped: choose the files of time and depth with &quot;From file...&quot; first.</source>
        <translation>Глубины не назначены: сначала выберите файлы времени и глубины через «Из файла...».</translation>
    </message>
    <message>
        <source>No depth was mapped: no row of the table has a time within the source&apos;s time.</source>
        <translation>Глубины не привязаны: ни одна строка таблицы не попадает по времени в интервал источника.</translation>
    </message>
    <message>
        <source>No depth was mapped: around the times of the table&apos;s rows the source&apos;s steps are longer than the maximum interpolation interval or do not go deeper.</source>
        <translation>Глубины не привязаны: вблизи времён строк таблицы шаги источника длиннее максимального интервала интерполяции или не идут вглубь.</translation>
    </message>
    <message>
        <source>Rows whose depth was erased, none being found (&quot;Reset undefined depths&quot;): %1.</source>
        <translation>Строк, у которых глубина стёрта, так как новая не найдена (&quot;Сбросить неопределённые глубины&quot;): %1.</translation>
    </message>
    <message>
        <source>Rows without a date, left alone: %1.</source>
        <translation>Строк без даты, оставленных без изменений: %1.</translation>
    </message>
    <message>
        <source>Rows given a depth: %1.</source>
        <translation>Строк, получивших глубину: %1.</translation>
    </message>
    <message>
        <source>The file %1 cannot be read: %2
The source stays as it was.</source>
        <translation>Файл %1 не может быть прочитан: %2
Источник остался прежним.</translation>
    </message>
    <message>
        <source>No time and depth were read from %1; the other files make the source.</source>
        <translation>Из %1 не прочитано ни одной пары времени и глубины; источник составлен из остальных файлов.</translation>
    </message>
</context>
<context>
    <name>mwdplot::wpPlot2dView</name>
    <message>
        <source>+E/-W [m]</source>
        <translation>+В/-З [м]</translation>
    </message>
    <message>
        <source>+N/-S [m]</source>
        <translation>+С/-Ю [м]</translation>
    </message>
    <message>
        <source>Vertical Section [m]</source>
        <translation>Вертикальная проекция [м]</translation>
    </message>
    <message>
        <source>Vertical Depth [m]</source>
        <translation>Глубина по вертикали [м]</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Настройки</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>&amp;Fit Best</source>
        <translation>&amp;Вписать</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>&amp;Увеличить</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>&amp;Уменьшить</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Правка</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Показать</translation>
    </message>
    <message>
        <source>&amp;Scale</source>
        <translation>&amp;Масштаб</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Экспорт</translation>
    </message>
</context>
<context>
    <name>myPenEditBox</name>
    <message>
        <source>Line style</source>
        <translation>Тип линии</translation>
    </message>
    <message>
        <source>Line width</source>
        <translation>Толщина линии</translation>
    </message>
    <message>
        <source>Line color</source>
        <translation>Цвет линии</translation>
    </message>
</context>
<context>
    <name>mySelectImageDlg</name>
    <message>
        <source>Service Company Logo</source>
        <translation>Логотип сервисной компании</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Обзор...</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.bmp);;All Files (*)</source>
        <translation>Изображения (*.png *.jpg *.bmp);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Image browser</source>
        <translation>Выбор изображения</translation>
    </message>
    <message>
        <source>Can&apos;t open file: %1</source>
        <translation>Не удалось открыть файл: %1</translation>
    </message>
    <message>
        <source>Can&apos;t open file: %1
%2</source>
        <translation>Не удалось открыть файл: %1
%2</translation>
    </message>
</context>
<context>
    <name>tool::ResCenterfireTestDlg</name>
    <message>
        <source>Tool information</source>
        <translation>Сведения о приборе</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Серийный номер</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>RTC Clock</source>
        <translation>Часы прибора</translation>
    </message>
    <message>
        <source>Last sample information</source>
        <translation>Последний отсчёт</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Гамма</translation>
    </message>
</context>
<context>
    <name>tool::ResKorvetTestDlg</name>
    <message>
        <source>Adapter:</source>
        <translation>Адаптер:</translation>
    </message>
    <message>
        <source>Tool:</source>
        <translation>Прибор:</translation>
    </message>
    <message>
        <source>&amp;Sync</source>
        <translation>&amp;Синхронизировать</translation>
    </message>
    <message>
        <source>Date &amp; Time:</source>
        <translation>Дата и время:</translation>
    </message>
    <message>
        <source>n/a</source>
        <translation>н/д</translation>
    </message>
</context>
<context>
    <name>tool::ResVererTestDlg</name>
    <message>
        <source>Adapter information</source>
        <translation>Сведения об адаптере</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Серийный номер</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>RTC Clock</source>
        <translation>Часы прибора</translation>
    </message>
    <message>
        <source>Tool information</source>
        <translation>Сведения о приборе</translation>
    </message>
</context>
<context>
    <name>tool::ResWprTestDlg</name>
    <message>
        <source>Adapter information</source>
        <translation>Сведения об адаптере</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Серийный номер</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Версия</translation>
    </message>
    <message>
        <source>RTC clock</source>
        <translation>Часы прибора</translation>
    </message>
    <message>
        <source>Tool information</source>
        <translation>Сведения о приборе</translation>
    </message>
    <message>
        <source>RTC Clock</source>
        <translation>Часы прибора</translation>
    </message>
    <message>
        <source>Last sample information</source>
        <translation>Последний отсчёт</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>Время отсчёта</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Температура</translation>
    </message>
</context>
<context>
    <name>tool::ResistivityTestDlg</name>
    <message>
        <source>LWD diagnostics</source>
        <translation>Диагностика LWD</translation>
    </message>
    <message>
        <source>&amp;Utilities</source>
        <translation>&amp;Утилиты</translation>
    </message>
    <message>
        <source>&amp;Add LWD track</source>
        <translation>&amp;Добавить таблицу LWD</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Настройки</translation>
    </message>
    <message>
        <source>&amp;Show names</source>
        <translation>&amp;Показывать имена</translation>
    </message>
    <message>
        <source>&amp;Broadcast requests</source>
        <translation>&amp;Широковещательные запросы</translation>
    </message>
    <message>
        <source>Phase [°]</source>
        <translation>Фаза [°]</translation>
    </message>
    <message>
        <source>Rp [Ω·m]</source>
        <translation>Rp [Ом·м]</translation>
    </message>
    <message>
        <source>Attenuation [dB]</source>
        <translation>Затухание [дБ]</translation>
    </message>
    <message>
        <source>Ra [Ω·m]</source>
        <translation>Ra [Ом·м]</translation>
    </message>
    <message>
        <source>&amp;Set</source>
        <translation>&amp;Установить</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>не найден</translation>
    </message>
    <message>
        <source>LWD track already exists</source>
        <translation>Таблица LWD уже существует</translation>
    </message>
    <message>
        <source>Cannot add the LWD track: %1</source>
        <translation>Не удалось добавить таблицу LWD: %1</translation>
    </message>
    <message>
        <source>LWD track added</source>
        <translation>Таблица LWD добавлена</translation>
    </message>
</context>
<context>
    <name>vMainWnd</name>
    <message>
        <source>Not used</source>
        <translation>Не используется</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Терминал</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Запуск</translation>
    </message>
    <message>
        <source>Not Sync</source>
        <translation>Нет синхронизации</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Are you sure to quit?</source>
        <translation>Вы действительно хотите выйти?</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>&amp;Отключить</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;Подключить</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <translation>Подключено к %1</translation>
    </message>
    <message>
        <source>Sampling started</source>
        <translation>Измерение начато</translation>
    </message>
    <message>
        <source>Sampling stopped</source>
        <translation>Измерение остановлено</translation>
    </message>
    <message>
        <source>Pulse test started</source>
        <translation>Тест импульсов начат</translation>
    </message>
    <message>
        <source>Pulse test stopped</source>
        <translation>Тест импульсов остановлен</translation>
    </message>
    <message>
        <source>Velmora Project Files (*.db);;All Files (*)</source>
        <translation>Файлы проектов Velmora (*.db);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Creating new database &quot;%1&quot;...</source>
        <translation>Создание новой базы данных &quot;%1&quot;...</translation>
    </message>
    <message>
        <source>Database &quot;%1&quot; is opened</source>
        <translation>База данных &quot;%1&quot; открыта</translation>
    </message>
    <message>
        <source>Database &quot;%1&quot; error: %2 </source>
        <translation>Ошибка базы данных &quot;%1&quot;: %2 </translation>
    </message>
    <message>
        <source>Cannot open database</source>
        <translation>Не удалось открыть базу данных</translation>
    </message>
    <message>
        <source>Previously used file not found. Use default file.</source>
        <translation>Ранее использованный файл не найден. Используется файл по умолчанию.</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Сохранить файл</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>Save Backup copy</source>
        <translation>Сохранить резервную копию</translation>
    </message>
    <message>
        <source>Zip files (*.zip);;All Files (*)</source>
        <translation>Архивы zip (*.zip);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Cannot make backup</source>
        <translation>Не удалось создать резервную копию</translation>
    </message>
    <message>
        <source>&lt;h3&gt;%1 %2&lt;/h3&gt;Built on %3 at %4&lt;p&gt;Rig-site surface software for measurement- and logging-while-drilling.&lt;/p&gt;&lt;p&gt;Questions and faults: the Velmora suite&apos;s developers, through the issue tracker of the project this build came from.&lt;/p&gt;&lt;p&gt;This program is provided as is, without warranty of any kind.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;%1 %2&lt;/h3&gt;Собрано %3 в %4&lt;p&gt;Наземное программное обеспечение буровой для телеметрии и каротажа в процессе бурения.&lt;/p&gt;&lt;p&gt;Вопросы и сообщения об ошибках: разработчикам пакета Velmora, через систему учёта задач проекта, из которого получена эта сборка.&lt;/p&gt;&lt;p&gt;Программа предоставляется «как есть», без каких-либо гарантий.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Static survey write failed!</source>
        <translation>Не удалось записать статический замер!</translation>
    </message>
    <message>
        <source>Warning! Gtotal out of range</source>
        <translation>Внимание! Gtotal вне допустимого диапазона</translation>
    </message>
    <message>
        <source>Warning! Btotal out of range</source>
        <translation>Внимание! Btotal вне допустимого диапазона</translation>
    </message>
    <message>
        <source>Warning! Dip angle out of range</source>
        <translation>Внимание! Угол наклонения вне допустимого диапазона</translation>
    </message>
    <message>
        <source>Sync: %1</source>
        <translation>Синхр.: %1</translation>
    </message>
    <message>
        <source>Bit run %1 has no resistivity tool: choose the model of its resistivity probe in the bit run settings first.</source>
        <translation>В рейсе %1 нет прибора сопротивления: сначала выберите модель зонда сопротивления в настройках рейса.</translation>
    </message>
    <message>
        <source>No bit run is current: add one in the bit run settings first.</source>
        <translation>Нет текущего рейса: сначала добавьте рейс в настройках рейсов.</translation>
    </message>
    <message>
        <source>Resistivity tool test</source>
        <translation>Проверка прибора сопротивления</translation>
    </message>
    <message>
        <source>New project</source>
        <translation>Новый проект</translation>
    </message>
    <message>
        <source>WITS packets are being dropped: the receiver does not take them.
Packets not sent so far: %1</source>
        <translation>Пакеты WITS отбрасываются: приёмник их не забирает.
Всего не отправлено пакетов: %1</translation>
    </message>
    <message>
        <source>WITS packets not sent so far: %1</source>
        <translation>Всего не отправлено пакетов WITS: %1</translation>
    </message>
    <message>
        <source>Quit anyway?</source>
        <translation>Всё равно выйти?</translation>
    </message>
    <message>
        <source>Open project</source>
        <translation>Открытие проекта</translation>
    </message>
    <message>
        <source>Open another project anyway?</source>
        <translation>Всё равно открыть другой проект?</translation>
    </message>
    <message>
        <source>Backup copy saved to &quot;%1&quot;</source>
        <translation>Резервная копия сохранена в &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Changes that could not be saved to the project file are lost: %1</source>
        <translation>Потеряны изменения, которые не удалось сохранить в файл проекта: %1</translation>
    </message>
    <message>
        <source>MMM d yyyy</source>
        <comment>format of the build date</comment>
        <translation>d MMMM yyyy</translation>
    </message>
    <message>
        <source>Previously used file &quot;%1&quot; could not be opened; it stays in the recent files. Use default file.</source>
        <translation>Ранее использованный файл &quot;%1&quot; не удалось открыть; он остаётся в списке последних файлов. Используется файл по умолчанию.</translation>
    </message>
    <message>
        <source>Database &quot;%1&quot; is opened read-only, nothing is saved into it: %2</source>
        <translation>База данных &quot;%1&quot; открыта только для чтения, в неё ничего не сохраняется: %2</translation>
    </message>
</context>
<context>
    <name>vMainWndClass</name>
    <message>
        <source>&amp;Setup...</source>
        <translation>&amp;Настройка...</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Настройка</translation>
    </message>
    <message>
        <source>Serial settings</source>
        <translation>Настройки порта</translation>
    </message>
    <message>
        <source>Edit serial settings</source>
        <translation>Изменить настройки порта</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;Подключить</translation>
    </message>
    <message>
        <source>Toggle connection</source>
        <translation>Подключить или отключить</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Выход</translation>
    </message>
    <message>
        <source>Quit the application</source>
        <translation>Выйти из программы</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Создать...</translation>
    </message>
    <message>
        <source>Create new database</source>
        <translation>Создать новую базу данных</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Открыть...</translation>
    </message>
    <message>
        <source>Open database file</source>
        <translation>Открыть файл базы данных</translation>
    </message>
    <message>
        <source>&amp;Comm. Test...</source>
        <translation>&amp;Тест связи...</translation>
    </message>
    <message>
        <source>Communication test</source>
        <translation>Проверка связи</translation>
    </message>
    <message>
        <source>&amp;Surveys...</source>
        <translation>&amp;Замеры...</translation>
    </message>
    <message>
        <source>Edit surveys</source>
        <translation>Редактировать замеры</translation>
    </message>
    <message>
        <source>&amp;About Velmora</source>
        <translation>&amp;О программе Velmora</translation>
    </message>
    <message>
        <source>&amp;Diagnostics...</source>
        <translation>&amp;Диагностика...</translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation>Диагностика</translation>
    </message>
    <message>
        <source>&amp;MWD Configuration...</source>
        <translation>&amp;Конфигурация MWD...</translation>
    </message>
    <message>
        <source>MWD Configuration</source>
        <translation>Конфигурация MWD</translation>
    </message>
    <message>
        <source>Edit MWD Configuration</source>
        <translation>Изменить конфигурацию MWD</translation>
    </message>
    <message>
        <source>&amp;Sampling</source>
        <translation>&amp;Измерение</translation>
    </message>
    <message>
        <source>Sampling</source>
        <translation>Измерение</translation>
    </message>
    <message>
        <source>Decode data from pressure sensor</source>
        <translation>Декодировать данные датчика давления</translation>
    </message>
    <message>
        <source>&amp;Pulse test</source>
        <translation>&amp;Тест импульсов</translation>
    </message>
    <message>
        <source>Pulse Test</source>
        <translation>Тест импульсов</translation>
    </message>
    <message>
        <source>Decode data from tool</source>
        <translation>Декодировать данные прибора</translation>
    </message>
    <message>
        <source>Edit LWD data</source>
        <translation>Редактировать данные LWD</translation>
    </message>
    <message>
        <source>&amp;Remote Display RDP...</source>
        <translation>&amp;Выносное табло RDP...</translation>
    </message>
    <message>
        <source>Make &amp;Backup...</source>
        <translation>&amp;Резервная копия...</translation>
    </message>
    <message>
        <source>Make Backup file for current database</source>
        <translation>Создать резервную копию текущей базы данных</translation>
    </message>
    <message>
        <source>&amp;Depth Control...</source>
        <translation>&amp;Контроль глубины...</translation>
    </message>
    <message>
        <source>&amp;SQL console...</source>
        <translation>&amp;SQL-консоль...</translation>
    </message>
    <message>
        <source>&amp;Bitruns...</source>
        <translation>&amp;Рейсы...</translation>
    </message>
    <message>
        <source>Bitruns settings</source>
        <translation>Настройки рейсов</translation>
    </message>
    <message>
        <source>Edit Bitruns settings</source>
        <translation>Изменить настройки рейсов</translation>
    </message>
    <message>
        <source>&amp;Well...</source>
        <translation>&amp;Скважина...</translation>
    </message>
    <message>
        <source>Well settings</source>
        <translation>Настройки скважины</translation>
    </message>
    <message>
        <source>Edit Well settings</source>
        <translation>Изменить настройки скважины</translation>
    </message>
    <message>
        <source>&amp;Decoder...</source>
        <translation>&amp;Декодер...</translation>
    </message>
    <message>
        <source>Decoder settings</source>
        <translation>Настройки декодера</translation>
    </message>
    <message>
        <source>Edit Decoder settings</source>
        <translation>Изменить настройки декодера</translation>
    </message>
    <message>
        <source>&amp;Well report...</source>
        <translation>&amp;Отчёт по скважине...</translation>
    </message>
    <message>
        <source>&amp;Borehole correction...</source>
        <translation>&amp;Поправки за скважину...</translation>
    </message>
    <message>
        <source>&amp;QBus Tool Communication...</source>
        <translation>&amp;Связь с прибором по QBus...</translation>
    </message>
    <message>
        <source>QBus Tool Communication</source>
        <translation>Связь с прибором по QBus</translation>
    </message>
    <message>
        <source>&amp;Diagnostic Tests...</source>
        <translation>&amp;Диагностические тесты...</translation>
    </message>
    <message>
        <source>Run Diagnostic Tests</source>
        <translation>Запустить диагностические тесты</translation>
    </message>
    <message>
        <source>&amp;Filters...</source>
        <translation>&amp;Фильтры...</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Фильтры</translation>
    </message>
    <message>
        <source>Setup decoder filters</source>
        <translation>Настроить фильтры декодера</translation>
    </message>
    <message>
        <source>&amp;Calculate DAO</source>
        <translation>&amp;Расчёт DAO</translation>
    </message>
    <message>
        <source>&amp;BIU04...</source>
        <translation>&amp;BIU04...</translation>
    </message>
    <message>
        <source>BIU04</source>
        <translation>BIU04</translation>
    </message>
    <message>
        <source>Decoder &amp;Log...</source>
        <translation>&amp;Журнал декодера...</translation>
    </message>
    <message>
        <source>&amp;Compare surveys...</source>
        <translation>&amp;Сравнение замеров...</translation>
    </message>
    <message>
        <source>WITS...</source>
        <translation>WITS...</translation>
    </message>
    <message>
        <source>&amp;Resistivity tool test...</source>
        <translation>&amp;Тест прибора сопротивления...</translation>
    </message>
    <message>
        <source>QBus...</source>
        <translation>QBus...</translation>
    </message>
    <message>
        <source>&amp;Downlink Procedures...</source>
        <translation>&amp;Команды на прибор...</translation>
    </message>
    <message>
        <source>Tool Generic Vars Test...</source>
        <translation>Тест общих переменных прибора...</translation>
    </message>
    <message>
        <source>&amp;Supported tools...</source>
        <translation>&amp;Поддерживаемые приборы...</translation>
    </message>
    <message>
        <source>Information about supported tools</source>
        <translation>Сведения о поддерживаемых приборах</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Recent Files</source>
        <translation>&amp;Последние файлы</translation>
    </message>
    <message>
        <source>&amp;Connection</source>
        <translation>&amp;Связь</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Настройки</translation>
    </message>
    <message>
        <source>&amp;Generics Variables mode</source>
        <translation>&amp;Режим общих переменных</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Язык</translation>
    </message>
    <message>
        <source>St&amp;yles</source>
        <translation>&amp;Стили</translation>
    </message>
    <message>
        <source>&amp;Directional</source>
        <translation>&amp;Инклинометрия</translation>
    </message>
    <message>
        <source>&amp;Logging</source>
        <translation>&amp;Каротаж</translation>
    </message>
    <message>
        <source>&amp;Utilities</source>
        <translation>&amp;Утилиты</translation>
    </message>
    <message>
        <source>&amp;Advanced</source>
        <translation>&amp;Дополнительно</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Связь</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
</context>
<context>
    <name>wpCompareProfiles</name>
    <message>
        <source>%1 (#1)</source>
        <translation>%1 (№1)</translation>
    </message>
    <message>
        <source>%1 (#2)</source>
        <translation>%1 (№2)</translation>
    </message>
    <message>
        <source>%1 (e)</source>
        <translation>%1 (разн.)</translation>
    </message>
    <message>
        <source>Profile #1</source>
        <translation>Профиль №1</translation>
    </message>
    <message>
        <source>From</source>
        <translation>От</translation>
    </message>
    <message>
        <source>To</source>
        <translation>До</translation>
    </message>
    <message>
        <source>Profile #2</source>
        <translation>Профиль №2</translation>
    </message>
    <message>
        <source>Relocate Section</source>
        <translation>Сдвиг интервала</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Результат</translation>
    </message>
    <message>
        <source>Group by parameter</source>
        <translation>Группировать по параметру</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Экспорт</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Обновить</translation>
    </message>
    <message>
        <source>Compare surveys</source>
        <translation>Сравнение замеров</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Найти...</translation>
    </message>
    <message>
        <source>MD</source>
        <translation>MD</translation>
    </message>
    <message>
        <source>Find depth offset</source>
        <translation>Поиск смещения по глубине</translation>
    </message>
    <message>
        <source>Parameter to minimize errors:</source>
        <translation>Параметр для минимизации расхождений:</translation>
    </message>
    <message>
        <source>Calculation</source>
        <translation>Расчёт</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Отмена</translation>
    </message>
    <message>
        <source>Profile #1: &lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Profile #2: &lt;b&gt;%2&lt;/b&gt;</source>
        <translation>Профиль №1: &lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Профиль №2: &lt;b&gt;%2&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Сравнение</translation>
    </message>
</context>
<context>
    <name>wpInterpDlg</name>
    <message>
        <source>Interpolation</source>
        <translation>Интерполяция</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Одна точка</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Все</translation>
    </message>
    <message>
        <source>&amp;Survey</source>
        <translation>&amp;Замер</translation>
    </message>
    <message>
        <source>&amp;Depth</source>
        <translation>&amp;Глубина</translation>
    </message>
    <message>
        <source>&amp;Interval</source>
        <translation>&amp;Шаг</translation>
    </message>
    <message>
        <source>TVD: %1</source>
        <translation>TVD: %1</translation>
    </message>
    <message>
        <source>An interval of %1 m asks for about %2 stations, more than the %3 one interpolation may add. Choose a longer interval.</source>
        <translation>Интервал %1 м требует около %2 станций, больше, чем %3, которые может добавить одна интерполяция. Выберите интервал длиннее.</translation>
    </message>
    <message>
        <source>An interval of &quot;%1&quot; adds no station: type a number of metres above 0.</source>
        <translation>Интервал «%1» не добавляет ни одной станции: введите число метров больше 0.</translation>
    </message>
    <message>
        <source>An interval of %1 m adds no station between the stations of this track. Choose a shorter interval.</source>
        <translation>Интервал %1 м не добавляет ни одного замера между замерами этого трека. Выберите интервал короче.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no depth: type a number of metres.</source>
        <translation>«%1» — не глубина: введите число метров.</translation>
    </message>
    <message>
        <source>Every depth every %1 m falls on a station of this track: no station was added. Choose another interval.</source>
        <translation>Каждая глубина с шагом %1 м приходится на замер этого трека: ни одной станции не добавлено. Выберите другой интервал.</translation>
    </message>
</context>
<context>
    <name>wpMainWindow</name>
    <message>
        <source>Graph</source>
        <translation>График</translation>
    </message>
    <message>
        <source>Directional</source>
        <translation>Инклинометрия</translation>
    </message>
    <message>
        <source>&amp;New...</source>
        <translation>&amp;Создать...</translation>
    </message>
    <message>
        <source>Create new well path</source>
        <translation>Создать траекторию</translation>
    </message>
    <message>
        <source>&amp;Delete...</source>
        <translation>&amp;Удалить...</translation>
    </message>
    <message>
        <source>&amp;Rename...</source>
        <translation>&amp;Переименовать...</translation>
    </message>
    <message>
        <source>&amp;Survey details</source>
        <translation>&amp;Подробности замера</translation>
    </message>
    <message>
        <source>&amp;Interpolated</source>
        <translation>&amp;Интерполированные</translation>
    </message>
    <message>
        <source>&amp;Path</source>
        <translation>&amp;Траектория</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Are you sure to delete &quot;%1&quot;?</source>
        <translation>Удалить &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Database error</source>
        <translation>Ошибка базы данных</translation>
    </message>
    <message>
        <source>An error occurred while delete path
</source>
        <translation>Ошибка при удалении траектории
</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>The path could not be renamed in the project file.</source>
        <translation>Не удалось переименовать траекторию в файле проекта.</translation>
    </message>
    <message>
        <source>The path could not be added to the project file.</source>
        <translation>Не удалось добавить траекторию в файл проекта.</translation>
    </message>
</context>
<context>
    <name>wpPlotSettingsDlg</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>&amp;Data marker size</source>
        <translation>&amp;Размер маркера точек</translation>
    </message>
    <message>
        <source>&amp;Show name label</source>
        <translation>&amp;Показывать подпись</translation>
    </message>
</context>
<context>
    <name>wpSurveyDetailsWidget</name>
    <message>
        <source>Build</source>
        <translation>Набор</translation>
    </message>
    <message>
        <source>Turn</source>
        <translation>Разворот</translation>
    </message>
    <message>
        <source>Warning: [&lt;b&gt;%1&lt;/b&gt;] is out of range</source>
        <translation>Внимание: [&lt;b&gt;%1&lt;/b&gt;] вне допустимого диапазона</translation>
    </message>
    <message>
        <source>&lt;b&gt;Tool: &lt;/b&gt;</source>
        <translation>&lt;b&gt;Прибор: &lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Pad:&lt;/b&gt; %1 &lt;b&gt;Well:&lt;/b&gt; %2 &lt;b&gt;Run:&lt;/b&gt; %3. </source>
        <translation>&lt;b&gt;Куст:&lt;/b&gt; %1 &lt;b&gt;Скважина:&lt;/b&gt; %2 &lt;b&gt;Рейс:&lt;/b&gt; %3. </translation>
    </message>
    <message>
        <source>Be=%1 Dipe=%2° Decl=%3°. </source>
        <translation>Be=%1 Dipe=%2° Скл.=%3°. </translation>
    </message>
</context>
<context>
    <name>wpSurveyEditDlg</name>
    <message>
        <source>&amp;Tie-in</source>
        <translation>&amp;Точка привязки</translation>
    </message>
    <message>
        <source>&amp;Full survey</source>
        <translation>&amp;Полный замер</translation>
    </message>
    <message>
        <source>&amp;Magnetic interference compensation</source>
        <translation>&amp;Компенсация магнитных помех</translation>
    </message>
    <message>
        <source>The short collar solution is a mathematical method of reducing azimuth errors caused by magnetic interference from the BHA</source>
        <translation>Метод короткой немагнитной УБТ: расчётное уменьшение ошибок азимута, вызванных магнитными помехами от КНБК</translation>
    </message>
    <message>
        <source>&amp;Date</source>
        <translation>Д&amp;ата</translation>
    </message>
    <message>
        <source>&amp;Tool</source>
        <translation>&amp;Прибор</translation>
    </message>
    <message>
        <source>Computed: AZraw, or its magnetic interference compensation</source>
        <translation>Вычисляется: AZraw или его поправка за магнитные помехи</translation>
    </message>
    <message>
        <source>A tie-in takes its position whole: given %1, empty %2. Type all of TVD, +N/-S and +E/-W, or clear them all for the path to place the station.</source>
        <translation>Точка привязки задаётся целиком: заполнено %1, пусто %2. Введите TVD, +N/-S и +E/-W полностью или очистите все, чтобы траектория сама разместила замер.</translation>
    </message>
</context>
<context>
    <name>wpSurveyFile</name>
    <message>
        <source>UT Files (*.ut);;Text Files (*.txt);;All Files (*)</source>
        <translation>Файлы UT (*.ut);;Текстовые файлы (*.txt);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Сохранить файл</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Открыть файл</translation>
    </message>
    <message>
        <source>Import data</source>
        <translation>Импорт данных</translation>
    </message>
    <message>
        <source>North reference:</source>
        <translation>Тип азимута:</translation>
    </message>
    <message>
        <source>No survey station was read: each line of a station begins with its MD, inclination and azimuth, separated by blanks, tabs or &quot;|&quot;.</source>
        <translation>Не прочитано ни одного замера: строка замера начинается с глубины по стволу, зенитного угла и азимута, разделённых пробелами, табуляциями или «|».</translation>
    </message>
    <message>
        <source>The file %1 could not be read: %2</source>
        <translation>Не удалось прочитать файл %1: %2</translation>
    </message>
</context>
<context>
    <name>wpSurveySpreadsheet</name>
    <message>
        <source>%1 Azimuth [%2]</source>
        <translation>%1 азимут [%2]</translation>
    </message>
    <message>
        <source>Datetime</source>
        <translation>Дата и время</translation>
    </message>
    <message>
        <source>Measured Depth [m]</source>
        <translation>Глубина по стволу [м]</translation>
    </message>
    <message>
        <source>Inclination [%1]</source>
        <translation>Зенитный угол [%1]</translation>
    </message>
    <message>
        <source>Vertical Depth [m]</source>
        <translation>Глубина по вертикали [м]</translation>
    </message>
    <message>
        <source>Absolute Depth [m]</source>
        <translation>Абсолютная отметка [м]</translation>
    </message>
    <message>
        <source>+N/-S (ZevIda) [m]</source>
        <translation>+С/-Ю (ZevIda) [м]</translation>
    </message>
    <message>
        <source>+E/-W (ZevIda) [m]</source>
        <translation>+В/-З (ZevIda) [м]</translation>
    </message>
    <message>
        <source>+N/-S [m]</source>
        <translation>+С/-Ю [м]</translation>
    </message>
    <message>
        <source>+E/-W [m]</source>
        <translation>+В/-З [м]</translation>
    </message>
    <message>
        <source>Vertical Section [m]</source>
        <translation>Вертикальная проекция [м]</translation>
    </message>
    <message>
        <source>Dogleg Rate [%1/10m]</source>
        <translation>Интенсивность искривления [%1/10м]</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Комментарий</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Месторождение</translation>
    </message>
    <message>
        <source>Pad</source>
        <translation>Куст</translation>
    </message>
    <message>
        <source>Well</source>
        <translation>Скважина</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Заказчик</translation>
    </message>
    <message>
        <source>North reference</source>
        <translation>Тип азимута</translation>
    </message>
    <message>
        <source>Magnetic declination</source>
        <translation>Магнитное склонение</translation>
    </message>
    <message>
        <source>Magnetic correction</source>
        <translation>Магнитная поправка</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Альтитуда</translation>
    </message>
    <message>
        <source>m</source>
        <translation>м</translation>
    </message>
    <message>
        <source>Vertical section direction</source>
        <translation>Азимут вертикальной проекции</translation>
    </message>
    <message>
        <source>Surveys</source>
        <translation>Замеры</translation>
    </message>
</context>
<context>
    <name>wpSurveyTableModel</name>
    <message>
        <source>&lt;Decoded&gt;</source>
        <translation>&lt;Декодированный&gt;</translation>
    </message>
    <message>
        <source>&lt;Interpolation&gt;</source>
        <translation>&lt;Интерполяция&gt;</translation>
    </message>
    <message>
        <source>&lt;Tie-In&gt;</source>
        <translation>&lt;Привязка&gt;</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Комментарий</translation>
    </message>
    <message>
        <source>m</source>
        <comment>metres, after a length</comment>
        <translation>м</translation>
    </message>
</context>
<context>
    <name>wpSurveyTableView</name>
    <message>
        <source>Cu&amp;t</source>
        <translation>Вы&amp;резать</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>Вст&amp;авить</translation>
    </message>
    <message>
        <source>&amp;Insert Row</source>
        <translation>&amp;Вставить строку</translation>
    </message>
    <message>
        <source>&amp;Delete Row</source>
        <translation>&amp;Удалить строку</translation>
    </message>
    <message>
        <source>&amp;Edit current row</source>
        <translation>&amp;Изменить текущую строку</translation>
    </message>
    <message>
        <source>to Excel...</source>
        <translation>в Excel...</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Правка</translation>
    </message>
    <message>
        <source>Mark As &amp;Valid</source>
        <translation>Отметить как &amp;достоверные</translation>
    </message>
    <message>
        <source>Mark As &amp;Invalid</source>
        <translation>Отметить как &amp;недостоверные</translation>
    </message>
    <message>
        <source>Select Interpolated</source>
        <translation>Выделить интерполированные</translation>
    </message>
    <message>
        <source>Show Azimuth Details</source>
        <translation>Подробности азимута</translation>
    </message>
    <message>
        <source>&amp;Magnetic interference compensation</source>
        <translation>&amp;Компенсация магнитных помех</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Отключить</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Экспорт</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>&amp;Импорт</translation>
    </message>
    <message>
        <source>from Text File...</source>
        <translation>из текстового файла...</translation>
    </message>
    <message>
        <source>&amp;Recalculate</source>
        <translation>Пе&amp;ресчитать</translation>
    </message>
    <message>
        <source>Interpolate...</source>
        <translation>Интерполировать...</translation>
    </message>
    <message>
        <source>Relocate Selection...</source>
        <translation>Сдвинуть выделенное...</translation>
    </message>
    <message>
        <source>Send selected surveys by WITS...</source>
        <translation>Отправить выделенные замеры по WITS...</translation>
    </message>
    <message>
        <source>to Excel with sensors...</source>
        <translation>в Excel с данными датчиков...</translation>
    </message>
    <message>
        <source>to Excel with sensors (ZORQ)...</source>
        <translation>в Excel с данными датчиков (ZORQ)...</translation>
    </message>
    <message>
        <source>to UT...</source>
        <translation>в UT...</translation>
    </message>
    <message>
        <source>Relocate Section</source>
        <translation>Сдвиг интервала</translation>
    </message>
    <message>
        <source>Offset By:</source>
        <translation>Сместить на:</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>Edit survey</source>
        <translation>Изменить замер</translation>
    </message>
    <message>
        <source>New survey</source>
        <translation>Новый замер</translation>
    </message>
    <message>
        <source>Delete surveys</source>
        <translation>Удаление замеров</translation>
    </message>
    <message>
        <source>Are you sure to delete the selected rows?</source>
        <translation>Удалить выделенные строки?</translation>
    </message>
    <message>
        <source>The surveys could not be deleted from the project file.</source>
        <translation>Не удалось удалить замеры из файла проекта.</translation>
    </message>
    <message>
        <source>Some of the surveys are no longer in the track: nothing was changed.</source>
        <translation>Некоторых замеров больше нет в траектории: ничего не изменено.</translation>
    </message>
    <message>
        <source>The survey is no longer in the track: nothing was changed.</source>
        <translation>Этого замера больше нет в траектории: ничего не изменено.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be written:
%2</source>
        <translation>Не удалось записать файл &quot;%1&quot;:
%2</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be read:
%2</source>
        <translation>Не удалось прочитать файл &quot;%1&quot;:
%2</translation>
    </message>
</context>
</TS>
