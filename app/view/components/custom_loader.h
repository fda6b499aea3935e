#pragma once
// The loading state of every screen: a gold wave spinner (50, five bars, 1,200 ms a cycle)
// centred in the space it is given.

#include <QWidget>

namespace tk {
class WaveSpinner;
}

class CustomLoader : public QWidget {
    Q_OBJECT
public:
    explicit CustomLoader(QWidget *parent = nullptr);
    tk::WaveSpinner *spinner() const { return m_spinner; }

private:
    tk::WaveSpinner *m_spinner;
};
