#pragma once

#include <QList>
#include <QTableView>

#include <cstdint>
#include <optional>

class QAction;
class QToolBar;
class SurveyWitsSink;
class wpSurveyTableModel;
class wpSurveyTrack;

using track_id_t = int;

// The stations of one survey track as a read-only table, with the track's
// editing, clipboard, import, export, interpolation and WITS actions on its
// context menu and its Edit tool bar. It keeps only the track id and looks the
// track up at the start of every action: another project file may have been
// opened since, and then the action does nothing.
class wpSurveyTableView : public QTableView {
    Q_OBJECT
public:
    // wits, when given, takes the stations sent by WITS; it must outlive the view.
    wpSurveyTableView(track_id_t trackId, QWidget* parent = nullptr, SurveyWitsSink* wits = nullptr);
    ~wpSurveyTableView() override;

    track_id_t trackId() const { return m_trackId; }
    // The track of the current well, bound to the model; null when it is gone.
    wpSurveyTrack* track();
    wpSurveyTableModel* surveyModel() const { return m_model; }
    // The Edit tool bar, made on the first call.
    QToolBar* toolBar();
    void updateActions();

    QAction* cutAction() const { return m_cut; }
    QAction* copyAction() const { return m_copy; }
    QAction* pasteAction() const { return m_paste; }
    QAction* insertAction() const { return m_insert; }
    QAction* deleteAction() const { return m_delete; }
    QAction* editAction() const { return m_edit; }
    QAction* exportAction() const { return m_export; }

    // Selected rows in the order the selection lists them.
    QList<int> selectedRowList() const;

    void cutSelected();
    void copySelected();
    void paste();
    void newSurvey();
    void deleteSelected();
    void editRow(const QModelIndex& index);
    void changeFlags(uint32_t set, uint32_t clear);
    void selectInterpolated();
    void relocateSelection();
    void interpolate();
    void exportExcel(int layout);
    void exportUt();
    void importTextFile();
    bool canSendByWits() const;
    void sendByWits();

signals:
    void rowChanged(track_id_t trackId, int rowIndex);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitDateColumn();
    QAction* addTableAction(const QString& text, const QIcon& icon, const QKeySequence& shortcut);
    void setupHeaders();
    void addFlagEntry(class QMenu* menu, const QString& text, uint32_t set, uint32_t clear);
    void fillExportMenu(class QMenu* menu);
    // Deletes the rows; a refusal of the file is told.
    void deleteRows(wpSurveyTrack& current, const QList<int>& rows);
    // The rows of the stations of these keys after a question or dialog; nullopt, and
    // the operator told, when some are gone (or the track is).
    std::optional<QList<int>> rowsAfterWait(const QList<uint64_t>& keys, const QString& title);

    track_id_t m_trackId;
    SurveyWitsSink* m_wits;
    wpSurveyTableModel* m_model;
    QAction* m_cut;
    QAction* m_copy;
    QAction* m_paste;
    QAction* m_insert;
    QAction* m_delete;
    QAction* m_edit;
    QAction* m_export;
    QToolBar* m_toolBar = nullptr;
};
