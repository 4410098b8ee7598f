;;; dialogcrafter.el --- Compose Pascal message dialogs with DialogCrafter  -*- lexical-binding: t -*-

;; SPDX-License-Identifier: MIT
;; Keywords: tools, languages
;; Package-Requires: ((emacs "27.1"))

;;; Commentary:

;; Two commands put DialogCrafter's calls into an Object Pascal unit:
;;
;; M-x dialogcrafter-region opens DialogCrafter's window on the region (or,
;; with no active region, the current line): on the MessageDlg or
;; Application.MessageBox call it holds, else with the text as the message.
;; Its "Insérer" button puts the composed call in place of the text.
;;
;; M-x dialogcrafter-form-region writes the call of the region again in
;; another form (the bare call, in an if..then..else, or in a case), without
;; a window.
;;
;; Either replaces the text only when the program succeeds; otherwise the
;; text stays as it was and the program's reason shows in the echo area.

;;; Code:

(require 'subr-x)

(defgroup dialogcrafter nil
  "Compose MessageDlg and Application.MessageBox calls with DialogCrafter."
  :group 'tools
  :prefix "dialogcrafter-")

(defcustom dialogcrafter-program "dialogcrafter"
  "DialogCrafter's window program, as a file or a name to look up.
The name is looked up in the variable `exec-path'."
  :type 'string
  :group 'dialogcrafter)

(defcustom dialogcrafter-gen-program "dialogcrafter-gen"
  "DialogCrafter's command-line program, as a file or a name to look up.
The name is looked up in the variable `exec-path'."
  :type 'string
  :group 'dialogcrafter)

(defconst dialogcrafter-forms '("standart" "if" "case")
  "The forms `dialogcrafter-gen read --form' writes a call in.")

(defvar dialogcrafter-form-history nil
  "Forms chosen before in `dialogcrafter-form-region'.")

(defun dialogcrafter--bounds ()
  "The active region's bounds, else those of the current line with its end."
  (if (use-region-p)
      (list (region-beginning) (region-end))
    (list (line-beginning-position)
          (min (point-max) (1+ (line-end-position))))))

(defun dialogcrafter--local-directory ()
  "A local folder that exists, for the program to start in."
  (if (and (not (file-remote-p default-directory))
           (file-accessible-directory-p default-directory))
      default-directory
    temporary-file-directory))

(defun dialogcrafter--replace-through (start end option args)
  "Send START..END through the program OPTION names, with ARGS.
The text is replaced by the program's output, as one change to undo,
only when the program ends with status 0; otherwise it is left as it
was and a `user-error' gives the program's standard error.  Point ends
at the text's start."
  (barf-if-buffer-read-only)
  (when (> start end)
    (setq start (prog1 end (setq end start))))
  (let* (;; The text goes as UTF-8 whatever the file's coding (Emacs
         ;; holds characters), with its line ends as they are in the
         ;; buffer; a unibyte buffer (a file visited literally) sends and
         ;; gets back its bytes, which the program answers in kind.
         (coding (if enable-multibyte-characters 'utf-8-unix 'binary))
         (program (symbol-value option))
         (output (generate-new-buffer " *dialogcrafter-output*"))
         (errors (make-temp-file "dialogcrafter-errors-"))
         status)
    (unwind-protect
        (progn
          (let ((coding-system-for-write coding)
                (coding-system-for-read coding)
                (default-directory (dialogcrafter--local-directory)))
            (setq status
                  (condition-case nil
                      (apply #'call-process-region start end program
                             nil (list output errors) nil args)
                    (file-missing
                     (user-error "DialogCrafter : programme « %s » introuvable (voir `%s')"
                                 program option)))))
          (unless (eql status 0)
            (let ((reason (string-trim
                           (with-temp-buffer
                             (let ((coding-system-for-read 'utf-8))
                               (insert-file-contents errors))
                             (buffer-string)))))
              (user-error "%s"
                          (cond ((not (string-empty-p reason)) reason)
                                ((stringp status)
                                 (format "DialogCrafter : %s arrêté (%s), texte laissé tel quel"
                                         program status))
                                (t (format "DialogCrafter : texte laissé tel quel (statut %s)"
                                           status))))))
          (dialogcrafter--replace start end output)
          (goto-char start))
      (kill-buffer output)
      (delete-file errors))))

(defun dialogcrafter--replace (start end output)
  "Replace START..END with the buffer OUTPUT's text, as one change to undo.
Only the parts that differ change, so markers in the rest keep their place."
  (let ((group (prepare-change-group))
        (done nil))
    (unwind-protect
        (progn
          (activate-change-group group)
          (replace-region-contents start end (lambda () output) 1.0)
          (undo-amalgamate-change-group group)
          (setq done t))
      (if done
          (accept-change-group group)
        (cancel-change-group group)))))

;;;###autoload
(defun dialogcrafter-region (start end)
  "Open DialogCrafter on the text from START to END and put the call composed.
Interactively, the region, or with no active region the current line.
The window opens on the MessageDlg or Application.MessageBox call of
the text, else with the text as the message; \"Insérer\" (Alt+I) in its
source window replaces the text.  Any other way out leaves it as it was."
  (interactive (progn (barf-if-buffer-read-only) (dialogcrafter--bounds)))
  (dialogcrafter--replace-through start end 'dialogcrafter-program '("--filter")))

;;;###autoload
(defun dialogcrafter-form-region (start end form)
  "Write the call from START to END again in FORM, with no window.
FORM is one of `dialogcrafter-forms': \"standart\" for the bare call,
\"if\" for an if..then..else, \"case\" for a case statement.
Interactively, the region, or with no active region the current line.
The code around the call is kept; text holding no call, or more than
one, stays as it was."
  (interactive
   (progn
     (barf-if-buffer-read-only)
     (append (dialogcrafter--bounds)
             (list (completing-read "Forme de l'appel (if par défaut) : "
                                    dialogcrafter-forms nil t nil
                                    'dialogcrafter-form-history "if")))))
  (unless (member form dialogcrafter-forms)
    (user-error "DialogCrafter : forme inconnue « %s » (standart, if ou case)" form))
  (dialogcrafter--replace-through start end 'dialogcrafter-gen-program
                                  (list "read" "--form" form)))

(provide 'dialogcrafter)

;;; dialogcrafter.el ends here
