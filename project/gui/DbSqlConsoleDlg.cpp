#include "project/gui/DbSqlConsoleDlg.h"

#include "project/ConnectionStateGuard.h"
#include "project/ProjectFileCause.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Rows changed by every statement of the connection so far.
qint64 totalChanges()
{
    QSqlQuery query(QStringLiteral("SELECT total_changes()"));
    return query.next() ? query.value(0).toLongLong() : -1;
}

} // namespace

DbSqlConsoleDlg::DbSqlConsoleDlg(QWidget* parent)
    : QDialog(parent)
    , resultView(new QTableView(this))
    , queryEdit(new QTextEdit(this))
    , statusLabel(new QLabel(this))
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    executeButton = buttons->addButton(tr("&Execute"), QDialogButtonBox::ActionRole);
    // Enter outside the editor runs the statement, not Close.
    executeButton->setAutoDefault(true);
    executeButton->setDefault(true);
    connect(executeButton, &QPushButton::clicked, this, &DbSqlConsoleDlg::executeQuery);

    connect(this, &DbSqlConsoleDlg::statusMessage, statusLabel, &QLabel::setText);
    // Long messages wrap rather than widen the dialog past the screen.
    statusLabel->setWordWrap(true);

    auto* resultLabel = new QLabel(tr("&Result"), this);
    resultLabel->setBuddy(resultView);
    auto* queryLabel = new QLabel(tr("&SQL Query"), this);
    queryLabel->setBuddy(queryEdit);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(statusLabel, 1);
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(resultLabel, 1);
    layout->addWidget(resultView, 100);
    layout->addWidget(queryLabel, 1);
    layout->addWidget(queryEdit, 2);
    layout->addLayout(bottom, 1);

    resize(700, 400);
    setWindowTitle(tr("SQL Console"));
    setWindowIcon(QIcon(QStringLiteral(":icons/util_sql.png")));
}

DbSqlConsoleDlg::~DbSqlConsoleDlg() = default;

void DbSqlConsoleDlg::executeQuery()
{
    // The previous result goes before the statement runs: a result not read to
    // its end keeps its table open, and SQLite refuses to drop or alter it.
    // (The view lets the old selection model go with its model.)
    delete resultView->model();

    // Runs at once on the default connection. SQLite keeps the count of the last
    // INSERT, UPDATE or DELETE through other statements: one that changed nothing reports 0.
    const qint64 changesBefore = totalChanges();
    ConnectionStateGuard guard;
    QSqlQuery query(queryEdit->toPlainText());
    const bool refused = guard.refused();
    const bool isSelect = query.isSelect();
    const int affectedRows = totalChanges() == changesBefore ? 0 : query.numRowsAffected();
    auto* model = new QSqlQueryModel(resultView);
    model->setQuery(std::move(query));
    resultView->setModel(model);

    const QSqlError error = model->lastError();
    if (refused)
        emit statusMessage(tr("Not run: transactions (BEGIN, COMMIT, ROLLBACK, SAVEPOINT, RELEASE), ATTACH, DETACH and "
                              "PRAGMAs that set a value are refused here, as they would hold back the program's own "
                              "saves. Every statement is saved on its own."));
    else if (error.type() != QSqlError::NoError)
        emit statusMessage(projectFailureCause(error.text()));
    else if (isSelect)
        emit statusMessage(tr("Query OK."));
    else
        emit statusMessage(tr("Query OK, number of affected rows: %1").arg(affectedRows));
}
