// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A main window over a temporary settings file and scripted dialogs, driven as a reader drives
// it: keys are typed into whatever widget has the focus.
#pragma once

#include "ScriptedDialogs.h"
#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <string>

namespace quorvel::testing_support {

class WindowFixture : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TForm1> m_form;

    void setUpFixture()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }

    void tearDownFixture()
    {
        m_form.reset();
        m_dialogs.reset();
        m_dir.reset();
    }

    QString settingsPath() const { return m_dir->filePath(QStringLiteral("Quorvel.ini")); }

    void writeSettings(const QByteArray &content)
    {
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray readSettings() const
    {
        QFile file(settingsPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    TForm1 &open()
    {
        m_form = std::make_unique<TForm1>(settingsPath().toStdString(), *m_dialogs);
        m_form->show();
        QApplication::setActiveWindow(m_form.get());
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(m_form.get());
        return *m_form;
    }

    void closeForm()
    {
        m_form->close();
        m_form.reset();
    }

    // The menu reached from the menu bar through captions, "&Options" or "&Options/&Color";
    // none where a caption opens no menu.
    QMenu *menuAt(const QString &path) const
    {
        QList<QAction *> actions = m_form->menuBar()->actions();
        QMenu *found = nullptr;
        for (const QString &step : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            found = nullptr;
            for (QAction *action : actions) {
                if (action->menu() && action->text() == step)
                    found = action->menu();
            }
            if (!found)
                return nullptr;
            actions = found->actions();
        }
        return found;
    }

    // Types a key into the widget that has the focus, as a reader's key press arrives.
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        QVERIFY2(target, "no widget has the focus");
        QTest::keyClick(target, key, modifiers);
    }

    std::string shownReference() const
    {
        const auto lines = m_form->display().lines();
        if (lines.size() != 1)
            return "<" + std::to_string(lines.size()) + " lines>";
        return lines[0].substr(0, lines[0].find('.'));
    }

    // The tool bar's button for a command.
    QToolButton *toolButton(Command id) const
    {
        return qobject_cast<QToolButton *>(m_form->toolBar()->widgetForAction(m_form->action(id)));
    }

    void startFlash()
    {
        m_dialogs->textAnswers.push_back(QStringLiteral("31"));
        m_form->action(Command::Flash)->trigger();
        QVERIFY(m_form->reader().flashing());
    }
};

} // namespace quorvel::testing_support
