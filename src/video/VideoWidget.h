// The picture of one player: the last decoded frame, scaled to fit with its
// aspect kept, on a dark background. Works the same on any Qt platform.
#pragma once

#include <QImage>
#include <QWidget>

class VideoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VideoWidget(QWidget *parent = nullptr);
    QImage frame() const { return m_frame; }

public slots:
    void setFrame(const QImage &frame);
    // Back to the empty background.
    void clear();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_frame;
};
