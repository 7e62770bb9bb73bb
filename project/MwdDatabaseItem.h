#pragma once

#include <string>

class MwdDatabase;

// A record kept in a row of the project file: it names its table and key column,
// so that the generic row statements of MwdDatabase serve every kind of item.
class MwdDatabaseItem {
public:
    MwdDatabaseItem(MwdDatabase* database, MwdDatabaseItem* parent, int id = -1)
        : m_database(database), m_parent(parent), m_id(id)
    {
    }
    virtual ~MwdDatabaseItem() = default;
    MwdDatabaseItem(const MwdDatabaseItem&) = delete;
    MwdDatabaseItem& operator=(const MwdDatabaseItem&) = delete;

    virtual std::string tableName() const { return {}; }
    virtual std::string idColumn() const { return {}; }

    MwdDatabase* database() const { return m_database; }
    MwdDatabaseItem* parent() const { return m_parent; }
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }

private:
    MwdDatabase* m_database;
    MwdDatabaseItem* m_parent;
    int m_id;
};
