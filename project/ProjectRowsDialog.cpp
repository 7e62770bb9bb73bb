#include "project/ProjectRowsDialog.h"

#include <QCloseEvent>
#include <QDataWidgetMapper>
#include <QSqlDatabase>
#include <QSqlTableModel>

// The editors' icons live in this library's resources; a static library needs them named.
static void initProjectIcons()
{
    Q_INIT_RESOURCE(project_icons);
}

ProjectRowsDialog::ProjectRowsDialog(QWidget* parent) : QDialog(parent)
{
    initProjectIcons();
}

ProjectRowsDialog::~ProjectRowsDialog() = default;

void ProjectRowsDialog::setRowModel(QSqlTableModel* model, QDataWidgetMapper* mapper)
{
    model->setParent(this);
    mapper->setParent(this);
    m_model = model;
    m_mapper = mapper;
}

bool ProjectRowsDialog::rowModelUsable() const
{
    // A removed connection leaves the model's copy without a driver: closed.
    return m_model && m_model->database().isOpen();
}

bool ProjectRowsDialog::onOpenProject()
{
    if (rowModelUsable())
        return true;
    releaseRowModel();
    close();
    return false;
}

void ProjectRowsDialog::releaseRowModel()
{
    delete m_mapper;
    delete m_model;
}

void ProjectRowsDialog::done(int result)
{
    // A receiver of finished() may delete the dialog.
    const QPointer<ProjectRowsDialog> alive(this);
    QDialog::done(result);
    if (alive)
        releaseRowModel();
}

void ProjectRowsDialog::closeEvent(QCloseEvent* event)
{
    releaseRowModel();
    event->accept();
}
