#pragma once
// The tournament window's table: one row per player, the values of the files, the evaluation
// and the forecast. DWZ, index, year of birth and FIDE's K are edited in place; every edit
// evaluates the whole tournament anew.

#include <QAbstractTableModel>

#include "ui/turnier/Session.h"

namespace turnier {

class PlayerTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column {
        Number,
        Name,
        Federation,
        Dwz,
        Index,
        BirthYear,
        Games,
        Points,
        Expected,
        Coefficient,
        Performance,
        NewRating,
        Change,
        Forecast,
        ToHold,
        ToReach,
        Remark,
        // The rating evaluated (after the lift, or the Elo) and the age as the rules count it.
        OldRating,
        Age,
        // FIDE's values: they count under "FIDE-Elo" only.
        Elo,
        FideK,
        ColumnCount
    };
    // The value a column sorts by: a number, or the text.
    static constexpr int SortRole = Qt::UserRole;

    explicit PlayerTableModel(Session& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // What the table shows in a cell, also for the printed list.
    QString Text(int row, int column) const;
    QString Header(int column) const;
    // Where an editable value comes from, or that it is missing: "fehlt: …", "aus der
    // Spielerdatei", "im Fenster geändert", "aus der Wertungsliste", "aus der Turnierdatei".
    QString State(std::size_t player, Field field) const;

    // The session changed as a whole (another file, rules, lift): every row anew.
    void Reset();
    // The evaluation changed: every value anew, the rows stay.
    void Refresh();

  signals:
    // After an edit was evaluated.
    void evaluated();

  private:
    static std::optional<Field> EditableField(int column);
    QVariant SortValue(int row, int column) const;

    Session& session_;
};

}  // namespace turnier
