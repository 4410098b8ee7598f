;;; dialogcrafter-tests.el --- Tests of dialogcrafter.el, run by check-emacs.sh  -*- lexical-binding: t -*-

;; SPDX-License-Identifier: MIT

;;; Commentary:

;; Loaded after the site-start file as installed, before anything has loaded
;; dialogcrafter.el: the commands must come from the autoloads.  The units
;; are copies of fixtures/, visited as a user's Emacs visits them; the
;; expected bytes are made by check-emacs.sh from the fixtures and the
;; programs alone.  Environment: DC_PROGRAM, DC_GEN (the programs),
;; DC_FIXTURES, DC_WORK (a scratch folder), DC_EXPECTED (its expected
;; units), DC_LISPDIR (where the installed dialogcrafter.el is),
;; DC_FERMETURE_CALL and DC_CAISSE_CALL (the lines of the calls rewritten),
;; DC_NO_DISPLAY_REASON (what the window program says with no display).

;;; Code:

(require 'ert)
(require 'cl-lib)

;; The library's options, bound by the tests before it is loaded.
(defvar dialogcrafter-program)
(defvar dialogcrafter-gen-program)

(defun dc-test-env (name)
  "The environment variable NAME, which must be set."
  (or (getenv name) (error "%s is not set" name)))

;; What the site-start file gave, before any test loads the library.
(defconst dc-test-loaded-at-start (featurep 'dialogcrafter))
(defconst dc-test-autoloads-at-start
  (cl-loop for symbol in '(dialogcrafter-region dialogcrafter-form-region)
           when (autoloadp (symbol-function symbol)) collect symbol))

(defun dc-test-lines (range)
  "The first and last line numbers RANGE (\"N\" or \"N M\") names."
  (let ((numbers (mapcar #'string-to-number (split-string range))))
    (list (car numbers) (car (last numbers)))))

(defvar dc-test-counter 0)

(defun dc-test-visit (fixture coding &optional literally)
  "Visit a fresh copy of FIXTURE read with CODING (or LITERALLY)."
  (let ((copy (expand-file-name (format "%d-%s" (cl-incf dc-test-counter) fixture)
                                (dc-test-env "DC_WORK"))))
    (copy-file (expand-file-name fixture (dc-test-env "DC_FIXTURES")) copy)
    (let ((coding-system-for-read coding))
      (with-current-buffer (find-file-noselect copy nil literally)
        (buffer-enable-undo)
        (current-buffer)))))

(defun dc-test-bytes (file)
  "FILE's bytes, as a unibyte string."
  (with-temp-buffer
    (set-buffer-multibyte nil)
    (insert-file-contents-literally file)
    (buffer-string)))

(defun dc-test-select-lines (first last)
  "Make lines FIRST to LAST, with LAST's line end, the active region.
Point ends after the region, as when a user marks it downwards."
  (goto-char (point-min))
  (forward-line (1- first))
  (push-mark (point) t t)
  (forward-line (1+ (- last first))))

(defmacro dc-test-with-programs (&rest body)
  "Run BODY with the programs built, for a user whose processes speak Latin-1.
That user's Emacs (an ISO-8859-1 locale) would send a Latin-1 text as is."
  `(let ((dialogcrafter-program (dc-test-env "DC_PROGRAM"))
         (default-process-coding-system '(iso-latin-1-dos . iso-latin-1-dos))
         (dialogcrafter-gen-program (dc-test-env "DC_GEN"))
         (transient-mark-mode t)
         (make-backup-files nil))
     ,@body))

(defun dc-test-choose-form (form offered)
  "A `completing-read' that records what it offers in OFFERED and answers FORM."
  (lambda (_prompt collection &rest _)
    (setcar offered (all-completions "" collection))
    form))

(ert-deftest dialogcrafter-site-start-autoloads-every-command ()
  "The site-start file autoloads each command the library marks, and loads nothing."
  (should-not dc-test-loaded-at-start)
  (let ((marked (with-temp-buffer
                  (insert-file-contents
                   (expand-file-name "dialogcrafter.el" (dc-test-env "DC_LISPDIR")))
                  (cl-loop while (re-search-forward
                                  "^;;;###autoload\n(defun \\([^ \n]+\\)" nil t)
                           collect (intern (match-string 1))))))
    (should (equal (sort (copy-sequence marked) #'string<)
                   (sort (copy-sequence dc-test-autoloads-at-start) #'string<))))
  ;; The command runs from the installed library, once called.
  (dolist (command dc-test-autoloads-at-start)
    (should (commandp command)))
  (with-temp-buffer
    (dc-test-with-programs
     (insert "MessageDlg('Bonjour', mtWarning, [mbYes, mbNo], 0);")
     (dialogcrafter-form-region (point-min) (point-max) "if")))
  (should (featurep 'dialogcrafter))
  (should (file-equal-p (file-name-directory (symbol-file 'dialogcrafter-form-region))
                        (dc-test-env "DC_LISPDIR"))))

(ert-deftest dialogcrafter-form-region-writes-the-unit-as-expected ()
  "The unit saved after the command is the expected bytes, in the file's coding."
  (pcase-dolist (`(,fixture ,coding ,literally ,lines ,select ,form ,expected)
                 `(;; Marked downwards on a call of two lines, chosen by completion.
                   ("Fermeture.pas" utf-8 nil ,(getenv "DC_FERMETURE_CALL") region
                    "case" "Fermeture-case.pas")
                   ;; No active region: the current line, in a Windows-1252
                   ;; CR LF unit, whose text goes as UTF-8 all the same.
                   ("Caisse.pas" windows-1252 nil ,(getenv "DC_CAISSE_CALL") line
                    "if" "Caisse-if.pas")
                   ;; Mixed line ends are visited with the CRs in the text:
                   ;; they go to the program and come back.
                   ("Caisse.pas" windows-1252-unix nil ,(getenv "DC_CAISSE_CALL") region
                    "if" "Caisse-if.pas")
                   ;; A unit visited literally: its bytes go and come back.
                   ("Fermeture.pas" nil t ,(getenv "DC_FERMETURE_CALL") region
                    "case" "Fermeture-case.pas")))
    (ert-info ((format "%s (%s%s), form %s" fixture coding (if literally ", literally" "") form))
      (with-current-buffer (dc-test-visit fixture coding literally)
        (dc-test-with-programs
         (pcase-let ((`(,first ,last) (dc-test-lines lines))
                     (offered (list nil)))
           (if (eq select 'region)
               (dc-test-select-lines first last)
             (goto-char (point-min))
             (forward-line (1- first))
             (forward-char 7)
             (deactivate-mark))
           (cl-letf (((symbol-function 'completing-read) (dc-test-choose-form form offered)))
             (call-interactively #'dialogcrafter-form-region))
           (should (equal (car offered) '("standart" "if" "case")))
           ;; Point at the start of the text replaced.
           (should (bolp))
           (should (= (line-number-at-pos) first))
           (save-buffer)
           (should (equal (dc-test-bytes buffer-file-name)
                          (dc-test-bytes (expand-file-name expected
                                                           (dc-test-env "DC_EXPECTED")))))))
        (kill-buffer)))))

(ert-deftest dialogcrafter-form-region-is-one-change-and-keeps-markers ()
  "One undo takes the whole change back; markers around the call keep their text."
  (with-current-buffer (dc-test-visit "Fermeture.pas" 'utf-8)
    (dc-test-with-programs
     (pcase-let* ((`(,first ,last) (dc-test-lines (dc-test-env "DC_FERMETURE_CALL")))
                  (original (buffer-string))
                  (before (save-excursion (goto-char (point-min))
                                          (forward-line (- first 3))
                                          (point-marker)))
                  (after (save-excursion (goto-char (point-min))
                                         (forward-line last)
                                         (point-marker))))
       (undo-boundary)
       (dialogcrafter-form-region (save-excursion (goto-char (point-min))
                                                  (forward-line (1- first))
                                                  (point))
                                  (save-excursion (goto-char (point-min))
                                                  (forward-line last)
                                                  (point))
                                  "if")
       (should-not (equal (buffer-string) original))
       (goto-char before)
       (should (looking-at-p "begin\n  if FModifie then\n    IF MessageDlg("))
       (goto-char after)
       (should (looking-at-p "  CanClose := True;\n"))
       (primitive-undo 1 buffer-undo-list)
       (should (equal (buffer-string) original))))
    (set-buffer-modified-p nil)
    (kill-buffer)))

(ert-deftest dialogcrafter-refusals-leave-the-text-as-it-was ()
  "A failing program changes nothing and says why in the echo area."
  (pcase-dolist (`(,what ,fixture ,coding ,lines ,command ,setup ,reason)
                 `(("no call in the region" "Fermeture.pas" utf-8 "9 10"
                    (dialogcrafter-form-region "if") nil
                    "\\`dialogcrafter-gen : .*aucun appel MessageDlg ou Application.MessageBox")
                   ("two calls in the region" "Caisse.pas" windows-1252
                    ,(format "%d %d" (1- (string-to-number (dc-test-env "DC_CAISSE_CALL")))
                             (string-to-number (dc-test-env "DC_CAISSE_CALL")))
                    (dialogcrafter-form-region "case") nil "second appel")
                   ;; Status 69; the program gives its reason on standard error.
                   ("no display" "Fermeture.pas" utf-8 ,(getenv "DC_FERMETURE_CALL")
                    (dialogcrafter-region) nil
                    ,(concat "\\`" (regexp-quote (dc-test-env "DC_NO_DISPLAY_REASON")) "\\'"))
                   ("the program missing" "Fermeture.pas" utf-8 ,(getenv "DC_FERMETURE_CALL")
                    (dialogcrafter-form-region "if")
                    (setq dialogcrafter-gen-program ,(expand-file-name "absent" (getenv "DC_WORK")))
                    "introuvable.*dialogcrafter-gen-program")
                   ("a read-only buffer" "Fermeture.pas" utf-8 ,(getenv "DC_FERMETURE_CALL")
                    (dialogcrafter-form-region "if") (setq buffer-read-only t)
                    buffer-read-only)))
    (ert-info (what)
      (with-current-buffer (dc-test-visit fixture coding)
        (dc-test-with-programs
         (pcase-let ((`(,first ,last) (dc-test-lines lines))
                     (original (buffer-string)))
           (eval setup t)
           (dc-test-select-lines first last)
           (let* ((point (point))
                  (failure (should-error
                            (apply (car command) (region-beginning) (region-end)
                                   (cdr command)))))
             (if (symbolp reason)
                 (should (eq (car failure) reason))
               (should (eq (car failure) 'user-error))
               (should (string-match-p reason (cadr failure))))
             (should (equal (buffer-string) original))
             (should-not (buffer-modified-p))
             (should (= (point) point)))))
        (kill-buffer)))))

(provide 'dialogcrafter-tests)

;;; dialogcrafter-tests.el ends here
