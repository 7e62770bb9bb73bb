#pragma once

#include "base/LeavingWindows.h"
#include "comm/QMixProgressDlg.h"
#include "comm/QMixValue.h"

#include <optional>

#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <QVariant>

#include <map>
#include <string>
#include <string_view>

class PressureDecoder;
class QAction;
class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QMenu;
class QSpinBox;
class myButtonLineEdit;

// "MWD Configuration": the operator edits the telemetry configuration that the
// downhole tool and the surface decoder share, loads it from the decoder
// ("Receiver"), the tool or a ".mwd" file, compares the two, and stores it to
// either, both or a file. Tool transfers run in a QMixProgressDlg.
class MwdToolConfigDlg : public QDialog, public HeldChanges {
    Q_OBJECT
public:
    // Where a load comes from or a store goes (the menu actions' data).
    enum Place : int { Receiver = 0, Tool = 1, File = 2, CompareBoth = 3, ReceiverAndTool = 4 };
    static constexpr std::string_view toolId = "MPTx20";

    explicit MwdToolConfigDlg(QWidget* parent = nullptr);
    ~MwdToolConfigDlg() override;

    // Takes the session's decoder and shows its configuration.
    void setDecoder(PressureDecoder* decoder);
    QMixValueMap decoderConfiguration() const;
    void applyToDecoder(const QMixValueMap& configuration);

    QMixValue readWidgetValue(std::string_view key) const;
    void setWidgetValue(std::string_view key, const QMixValue& value);
    void syncWidgets(bool toWidgets);
    void updateAllSequenceInfo();
    void startTransfer(const std::string& text, int mode);

    const QMixValueMap& currentConfiguration() const { return configuration; }
    QMixProgressDlg* runningTransfer() const { return transfer; }
    const QIcon& infoIcon() const { return informationIcon; }
    const QIcon& warningIcon() const { return exclamationIcon; }
    // The context menu of a sequence line edit: its standard entries, the copy
    // entry and the presets; the caller runs and deletes it.
    QMenu* createSequenceMenu(QLineEdit* edit);

    void loadConfiguration();
    void storeConfiguration();
    void transferFinished(int result);
    void showSequenceMenu(const QPoint& position);
    void applySequenceAction();

    // Escape asks about unsaved changes as closing the window does.
    void reject() override;

    // A configuration edited and not applied to the decoder is one change.
    int heldChanges() const override;
    // Its save goes to the decoder, whose settings the file keeps for a later save.
    bool keepsRefusedSave() const override { return false; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct ComboItem {
        QString text;
        QVariant data;
    };

    void load(int source);
    void store(int target);
    bool confirmInvertedFlow();
    // Takes the keys of the MWD tool's configuration that a chosen file holds; a file
    // that cannot be read, or holds none of them, is refused and changes nothing.
    void loadFile();
    // A load changes the keys it brings and shows them; every other value stays as the
    // editors show it, typed or not.
    void takeLoaded(const QMixValueMap& loaded);
    // What the editor of the key can show as it is, in the operator's words, when the
    // value is not that: none when the key has no editor or the editor shows the value.
    std::optional<QString> editorRange(std::string_view key, const QMixValue& value) const;
    void saveFile();
    void showTransferResult(const QMixProgressDlg& dialog);
    // The configuration with the values the widgets show now.
    QMixValueMap editedConfiguration() const;

    void createMenuBar();
    QWidget* createForm();
    QGroupBox* createTransmissionGroup();
    QGroupBox* createSequenceGroup(const QString& title, const QString& family);
    QGroupBox* createModeGroup();
    QGroupBox* createLocationGroup();
    QGroupBox* createFlowGroup();
    QGroupBox* createGammaGroup();
    QGroupBox* createDownlinkGroup();
    QFormLayout* createFormLayout();
    QSpinBox* spinBox(const QString& key, int low, int high);
    QDoubleSpinBox* doubleSpinBox(const QString& key, double low, double high, int decimals = 2);
    QComboBox* comboBox(const QString& key, const QList<ComboItem>& items);
    myButtonLineEdit* sequenceEdit(const QString& key);
    void registerWidget(QObject* object, const QString& key);
    void setToolTips();
    static constexpr int kFirstGammaLimitBits = 7;
    static QString gammaLimitText(int bits);
    void showGammaLimits();

    QList<ComboItem> switchItems;
    QList<ComboItem> enableItems;
    QIcon informationIcon;
    QIcon exclamationIcon;
    std::map<std::string, QObject*, QMixKeyLess> widgets;
    PressureDecoder* decoder = nullptr;
    QMixValueMap configuration;
    // The decoder's configuration as the running comparison with the tool's took it.
    QMixValueMap compared;
    QPointer<QMixProgressDlg> transfer;
};
