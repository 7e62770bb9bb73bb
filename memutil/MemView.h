#pragma once

#include "memutil/records/RecordTable.h"

#include <QDialog>

#include <memory>
#include <string_view>

class QTabWidget;

namespace memutil {

class DownholeMemory;

// The record viewer: the decoded records of copied files, one tab per file.
// Showing a file again decodes its blocks anew into the same tab.
class MemView : public QDialog {
    Q_OBJECT
public:
    MemView(std::shared_ptr<DownholeMemory> memory, QWidget* parent = nullptr);

    void showFile(std::string_view name);

    QTabWidget* tabs() const { return tabWidget; }
    // The width of a stamp column, fixed at construction.
    int dateColumnWidth() const { return dateWidth; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int tabOf(const QString& name) const;
    QWidget* undecodedWidget(QWidget* current, DecodedRecords::Outcome outcome);
    QWidget* tableWidget(QWidget* current, const QString& name, std::unique_ptr<QAbstractItemModel> model);

    std::shared_ptr<DownholeMemory> memory;
    QTabWidget* tabWidget;
    int dateWidth;
};

} // namespace memutil
