#pragma once

#include <QDialog>
#include <QJsonValue>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PlotEngine;

// Writes the report files of the well into one folder named like the report:
// the recalculated "Report" survey track as a workbook, and one of the well's
// log plots as a LAS file and as PDF pages by MD and by TVD. Each output
// shows its own status.
class WellReportDlg : public QDialog {
    Q_OBJECT
public:
    // One output: its settings key, check box and status label.
    struct ReportOutput {
        const char* key;
        QCheckBox* check;
        QLabel* status;
    };

    Q_INVOKABLE explicit WellReportDlg(QWidget* parent = nullptr);
    ~WellReportDlg() override;

    // In the order they are produced.
    const std::vector<ReportOutput>& outputs() const { return m_outputs; }

    // Selects the desktop or documents item when dir names it, else makes dir the chosen third item.
    void setDirectory(const QString& dir);
    void browseDirectory();
    // True when the file may be written: overwriting is on, it does not exist, or the operator agrees.
    bool mayWrite(const QString& fileName);
    void run();

public slots:
    // Not while a run is under way.
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    enum Output { SurveyRecalc, SurveyWorkbook, LogLas, PlotByMd, PlotByTvd };

    void buildWidgets();
    void restoreSettings();
    void fillPlots();
    static QString defaultPlotName();
    void nameStandardDirectories();
    QString currentDirectory() const;
    // The chosen plot as the LWD window has it now, changed since the list was filled or not.
    QJsonValue chosenPlot() const;
    // The status the output ends with; base is the folder and report name.
    QString produce(Output output, const QString& base, PlotEngine& engine);
    // "Cancel" when the file may not be written, else "OK" or "ERROR" with the reason write gives.
    QString writeStatus(const QString& fileName, const std::function<bool(const QString&, QString*)>& write);
    QString plotStatus(PlotEngine& engine, int axis, const QString& fileName);
    void setRunning(bool running);

    QLineEdit* m_name = nullptr;
    QComboBox* m_directory = nullptr;
    QPushButton* m_browse = nullptr;
    QCheckBox* m_overwrite = nullptr;
    QComboBox* m_template = nullptr;
    QComboBox* m_plot = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    std::vector<ReportOutput> m_outputs;
    bool m_running = false;
};
