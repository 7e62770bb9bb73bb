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
        <source>The rows could not be deleted from the project file.
%1</source>
        <translation>Не удалось удалить строки из файла проекта.
%1</translation>
    </message>
    <message>
        <source>Relocate Section</source>
        <translation>Сдвиг интервала</translation>
    </message>
    <message>
        <source>Offset By:</source>
        <translation>Сместить на:</translation>
    </message>
</context>
<context>
    <name>PlotEngine</name>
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
        <source>The file &quot;%1&quot; could not be written.</source>
        <translation>Не удалось записать файл &quot;%1&quot;.</translation>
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
        <source>A logging table holds at most 55 columns</source>
        <translation>Таблица каротажа вмещает не более 55 столбцов</translation>
    </message>
    <message>
        <source>The file %1 could not be written.</source>
        <translation>Не удалось записать файл %1.</translation>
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
        <source>The table %1 could not be stored.</source>
        <translation>Не удалось сохранить таблицу %1.</translation>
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
%1</source>
        <translation>Не удалось записать файл:
%1</translation>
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
</TS>
