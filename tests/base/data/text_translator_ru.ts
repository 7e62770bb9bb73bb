<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Window</name>
    <message>
        <source>Depth Control</source>
        <translation>Контроль глубины</translation>
    </message>
    <message>
        <source>Bit Depth</source>
        <translation>Глубина долота</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Hole Depth</source>
        <translation>Забой</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Сервис</translation>
    </message>
    <message>
        <source>Bit depth at the slips</source>
        <translation>Глубина долота на клиньях</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общие</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Depth, %1</source>
        <translation>Глубина, %1</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Текущее</translation>
    </message>
    <message>
        <source>Calibrate</source>
        <translation>Калибровка</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Калибровка</translation>
    </message>
</context>
<context>
    <name>Meter</name>
    <message>
        <source>Current</source>
        <translation>Ток</translation>
    </message>
</context>
<context>
    <name>WellData</name>
    <message>
        <source>True</source>
        <comment>azimuth</comment>
        <translation>Истинный</translation>
    </message>
</context>
</TS>
