// Answers a Qt file dialog as a person does, for tests that drive the real
// dialog: the folder, then the name typed into the name box.
// (QFileDialog::selectFile leaves that box alone while it has the focus,
// which the dialog takes at a moment of its own choosing.)
#pragma once

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QString>

inline void TypeFileName(QFileDialog* fd, const QString& path)
{
    const QFileInfo info(path);
    fd->setDirectory(info.absolutePath());
    if (auto* edit = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(info.fileName());
}
