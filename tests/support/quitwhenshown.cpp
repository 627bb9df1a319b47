// A Qt plugin for the start-up test of the real program: loaded into it
// through QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS=quitwhenshown, it waits
// for the first window the program shows, prints its title and whether it
// has an icon, and closes it as a user would.
#include <QEvent>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QWindow>
#include <cstdio>

namespace {

class QuitWhenShown : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(watched);
        if (!m_done && event->type() == QEvent::Expose && window && window->isExposed()) {
            m_done = true;
            std::printf("shown: %s, %s\n", qPrintable(window->title()),
                        window->icon().isNull() ? "without an icon" : "with an icon");
            std::fflush(stdout);
            QMetaObject::invokeMethod(window, [window] { window->close(); },
                                      Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_done = false;
};

} // namespace

class QuitWhenShownPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "quitwhenshown.json")

public:
    QObject *create(const QString &key, const QString &) override
    {
        if (key.compare(QLatin1String("quitwhenshown"), Qt::CaseInsensitive) != 0)
            return nullptr;
        auto *watcher = new QuitWhenShown;
        qApp->installEventFilter(watcher);
        return watcher;
    }
};

#include "quitwhenshown.moc"
