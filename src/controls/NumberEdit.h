#pragma once
// A single-line edit for numbers: right-aligned, filtering what is typed, with a numeric value,
// an integer-only mode and a range that is checked when the focus leaves it.

#include "platform/core/BxrGlobal.h"
#include "platform/core/Exception.h"

#include <QLineEdit>
#include <functional>

namespace Bxr {

// A value outside the edit's range.
class BXR_EXPORT ERangeError : public Exception {
public:
    using Exception::Exception;
};

class BXR_EXPORT TBxNumberEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool IntegerOnly READ IntegerOnly WRITE SetIntegerOnly)
    Q_PROPERTY(double Value READ Value WRITE SetValue STORED false)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)

public:
    explicit TBxNumberEdit(QWidget* parent = nullptr);

    bool IntegerOnly() const { return m_integerOnly; }
    void SetIntegerOnly(bool v) { m_integerOnly = v; }
    // The number shown: 0 for an empty text or one that does not convert.
    double Value() const;
    void SetValue(double v);
    // The text as an integer, 0 when it is not one.
    int GetIntValue() const;
    double MinValue() const { return m_minValue; }
    void SetMinValue(double v) { m_minValue = v; }
    double MaxValue() const { return m_maxValue; }
    void SetMaxValue(double v) { m_maxValue = v; }
    // Whether leaving the edit with a value out of range says so; off where the dialog checks
    // the value on OK itself.
    bool CheckOnExit() const { return m_checkOnExit; }
    void SetCheckOnExit(bool v) { m_checkOnExit = v; }
    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool v) { m_autoSelect = v; }

    // Raises ERangeError when Value lies outside the range, saying so in the language of the
    // edit's window.
    void CheckRange() const;

    // Shows a range error when the focus leaves with a value out of range. The default shows a
    // warning box; tests and hosts replace it. Process-wide.
    using TErrorProc = std::function<void(TBxNumberEdit* Sender, const QString& Message)>;
    static void SetErrorProc(TErrorProc Proc);

    // Whether the key filter lets the character pass; "," and "." may come back as the
    // locale's decimal separator in ch.
    bool AcceptChar(QChar& ch) const;

Q_SIGNALS:
    // Enter was pressed; the focus then moves on to the next control.
    void EnterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_integerOnly = false;
    double m_minValue = -999999999;
    double m_maxValue = 999999999;
    bool m_autoSelect = true;
    bool m_checkOnExit = true;
};

}   // namespace Bxr
