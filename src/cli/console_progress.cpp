/*
 * Draws batch progress on a single terminal line: each step returns to the line's start, erases it
 * and writes the new text, flushed at once because it has no newline.
 */
#include "console_progress.h"

#include <cstdio>
#include <unistd.h>

ConsoleProgress::ConsoleProgress() : m_terminal(::isatty(STDERR_FILENO) == 1) {}

ConsoleProgress::~ConsoleProgress()
{
    if (m_shown)
        std::fputs("\r\033[K", stderr);
}

void ConsoleProgress::StepFile(int number, int total)
{
    if (!m_terminal)
        return;
    const QString line = (m_command.isEmpty() ? QString() : m_command + " ") +
                         FileOfText(number, total);
    std::fprintf(stderr, "\r\033[K%s", line.toLocal8Bit().constData());
    std::fflush(stderr);
    m_shown = true;
}
