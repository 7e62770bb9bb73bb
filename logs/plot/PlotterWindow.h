#pragma once

#include <QFrame>
#include <QJsonValue>
#include <QString>

class PlotEngine;
class PlotterWidget;
class QAction;
class QComboBox;
class QPrinter;

// One log plot as the LWD window docks it: main axis and scale above the
// plot view, with print, PDF and settings. Turns back into its saved entry
// {"name", "plot"}.
class PlotterWindow : public QFrame {
    Q_OBJECT
public:
    PlotterWindow(QWidget* parent, const QJsonValue& entry);
    ~PlotterWindow() override;

    PlotEngine* engine() const;
    PlotterWidget* view() const { return m_view; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QJsonValue toJson() const;

    // The file the PDF export proposes: field, pad and well with the main axis.
    QString proposedPdfName() const;
    // Prints every page for the printer's own page layout; the view's engine is left alone.
    void printOn(QPrinter* printer) const;

    // Tests answer the print dialog through this: true to print.
    using PrintDialogRunner = bool (*)(QPrinter* printer, QWidget* parent);
    static PrintDialogRunner runPrintDialog;

    QComboBox* sortCombo;
    QComboBox* scaleCombo;
    QAction* printAction;
    QAction* pdfAction;
    QAction* lasAction;
    QAction* settingsAction;

signals:
    void mainAxisClicked(int id, double value);

public slots:
    void print();
    void exportPdf();
    void exportLas();
    void onSortChanged();
    void onScaleChanged();
    void askScale();

private:
    void selectComboData(QComboBox* combo, int value);
    void syncCombos();

    QString m_name;
    PlotterWidget* m_view;
};
