#pragma once

#include <QString>
#include <exception>

// The program's general error report: the message of an error that no handler caught is shown
// in an error box titled with the application title, owned by the active window, and the program
// goes on. Used for errors escaping event handlers and for errors that end the start-up.

// The message an error carries: EAppError's message, what() of other standard exceptions, a
// general text for anything else.
QString ErrorMessage(const std::exception_ptr& error);
// Shows the error's message; it is also written to the standard error stream, where it can be
// read when no one watches the screen.
void ReportError(const std::exception_ptr& error);
