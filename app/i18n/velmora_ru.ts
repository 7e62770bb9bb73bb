<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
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
        <source>Cannot make a temporary file: %1</source>
        <translation>Не удалось создать временный файл: %1</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;</source>
        <translation>Не удалось записать &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>CalcDaoDlg</name>
    <message>
        <source>&lt;h1&gt;Driller's Assembly Offset (DAO) Calculation&lt;/h1&gt;</source>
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
</TS>
