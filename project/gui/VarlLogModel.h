#pragma once

#include <QSqlQueryModel>
#include <QVariant>

// Rows of the decoder's change log, read-only; an absent value (-999.25) reads
// as nullText in every role, so it shows and copies as "---".
class VarlLogModel : public QSqlQueryModel {
    Q_OBJECT
public:
    explicit VarlLogModel(QObject* parent = nullptr);
    ~VarlLogModel() override;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The value as stored, -999.25 included (record() reads through data()).
    QVariant storedValue(int row, int column) const;

    QVariant nullText = QStringLiteral("---");
};
