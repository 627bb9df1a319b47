#ifndef FORMWORK_H
#define FORMWORK_H

#include <QByteArray>

class BenchWindow;
class PromptAnswers;

// Prints a row for each piece of form work the commands do besides the
// exchange; the answers filter must be installed. `block` is a device's
// 1024-byte configuration.
void reportFormWork(BenchWindow &window, PromptAnswers &answers, const QByteArray &block,
                    int rounds);

#endif
