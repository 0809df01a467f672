// The sign-up dialog "Brindlemox Newsletter" (GTK): asks for a name and an e-mail address, then shows a progress
// bar while the worker sends the notice.
#pragma once

// Shows the dialog and runs it until the worker or the time limit ends it; 0. Needs gtk_init first.
int RunNewsletterDialog();
// After the dialog: waits up to waitMs for the worker to give up; false when it had to be left running.
bool FinishWorker(int waitMs);
