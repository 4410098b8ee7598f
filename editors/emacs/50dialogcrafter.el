;;; 50dialogcrafter.el --- DialogCrafter's commands, loaded when first called  -*- lexical-binding: t -*-
;; SPDX-License-Identifier: MIT

;; Read at start by Debian's Emacs from /etc/emacs/site-start.d.  It only
;; declares the commands, so that start-up stays as quick as without them;
;; dialogcrafter.el, on Emacs's load path, is loaded when one is first called.
;; A package removed but not purged leaves this file without the library:
;; then it declares nothing.

(when (locate-library "dialogcrafter")
  (autoload 'dialogcrafter-region "dialogcrafter"
    "Open DialogCrafter on the region and put the call composed in its place." t)
  (autoload 'dialogcrafter-form-region "dialogcrafter"
    "Write the call of the region again in another form, with no window." t))
