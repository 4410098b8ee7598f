" SPDX-License-Identifier: MIT
" DialogCrafter in Vim and Neovim: the lines of a range go through
" `dialogcrafter --filter` (the window) or `dialogcrafter-gen read` (no
" window), and are replaced by what comes back only when the program ends
" with status 0. Any other status leaves them as they were and says why.
" See :help dialogcrafter.
scriptencoding utf-8

if exists('g:loaded_dialogcrafter') || &compatible
  finish
endif
let g:loaded_dialogcrafter = 1

let s:save_cpo = &cpo
set cpo&vim

" The three output forms `dialogcrafter-gen read --form` takes.
function! s:Forms(arglead, cmdline, cursorpos) abort
  return "standart\nif\ncase"
endfunction

command! -range -bar DialogCrafter
      \ call s:Filter(<line1>, <line2>,
      \   [get(g:, 'dialogcrafter_program', 'dialogcrafter'), '--filter'])
command! -range -bar -nargs=1 -complete=custom,s:Forms DialogCrafterForm
      \ call s:Filter(<line1>, <line2>,
      \   [get(g:, 'dialogcrafter_gen_program', 'dialogcrafter-gen'),
      \    'read', '--form', <q-args>])

" Says why the lines stay as they were: an error unless the user chose so.
function! s:Refuse(reason, error) abort
  if a:error
    echohl ErrorMsg
  endif
  echomsg 'DialogCrafter, lignes inchangées : ' . a:reason
  echohl None
endfunction

" Both programs read and write UTF-8; the buffer holds its text in
" 'encoding', which is UTF-8 unless the user chose otherwise. Returns the
" lines converted, or v:null when one of them has no equivalent.
function! s:Convert(lines, from, to) abort
  if a:from ==? a:to
    return a:lines
  endif
  let converted = []
  for line in a:lines
    let text = iconv(line, a:from, a:to)
    if text ==# '' && line !=# ''
      return v:null
    endif
    call add(converted, text)
  endfor
  return converted
endfunction

function! s:Utf8() abort
  return &encoding =~? '^utf-\=8$' ? &encoding : 'utf-8'
endfunction

" Runs argv (its first item the program) on the lines line1..line2 and puts
" its output in their place if it ends with status 0. Standard input, output
" and error go through files of their own: the output is read byte for byte
" (system() would merge the error into it, and Neovim's turns CR LF into
" LF), and the error is kept apart to be shown.
function! s:Filter(line1, line2, argv) abort
  let argv = copy(a:argv)
  " A program set as ~/bin/... is the user's, as the shell would read it.
  if argv[0] =~# '^\~/'
    let argv[0] = expand(argv[0])
  endif
  if !&modifiable
    call s:Refuse('le tampon n''est pas modifiable', 1)
    return
  endif
  if !executable(argv[0])
    call s:Refuse('programme « ' . argv[0] . ' » introuvable (réglez g:'
          \ . (argv[1] ==# '--filter' ? 'dialogcrafter_program'
          \                             : 'dialogcrafter_gen_program')
          \ . ')', 1)
    return
  endif
  let utf8 = s:Utf8()
  let lines = s:Convert(getline(a:line1, a:line2), &encoding, utf8)
  if lines is v:null
    call s:Refuse('ces lignes ne se convertissent pas de ' . &encoding . ' en UTF-8', 1)
    return
  endif
  let input = tempname()
  let output = tempname()
  let errors = tempname()
  try
    " Whole lines, each with its line end: the last too. The text holds no
    " CR where 'fileformat' is dos, so the program sees LF ends and answers
    " with them; Vim writes them back as the file has them.
    call writefile(lines + [''], input, 'b')
    let command = join(map(argv, 'shellescape(v:val)'))
          \ . ' <' . shellescape(input) . ' >' . shellescape(output)
          \ . ' 2>' . shellescape(errors)
    " Silent: the terminal stays raw, so that no key typed meanwhile
    " shows on Vim's screen; the programs read no terminal.
    silent call system(command)
    let status = v:shell_error
    let result = filereadable(output) ? readfile(output, 'b') : []
    let messages = filereadable(errors) ? readfile(errors, '', 50) : []
  finally
    call delete(input)
    call delete(output)
    call delete(errors)
  endtry
  if status != 0
    " The programs' own messages begin with their names; Qt may write
    " warnings of its own before them.
    let messages = s:Convert(messages, utf8, &encoding)
    let messages = messages is v:null ? [] : filter(messages, {_, m -> m !=# ''})
    let own = filter(copy(messages), {_, m -> m =~# '^dialogcrafter\%(-gen\)\= : '})
    " Their line numbers count from the range's first line: the buffer's
    " are the user's.
    let shift = a:line1 - 1
    call map(own, {_, m -> substitute(m, '^\S\+ : ligne \zs\d\+',
          \ {number -> number[0] + shift}, '')})
    if empty(own) && status == 1
      call s:Refuse('fermé sans « Insérer »', 0)
    else
      call s:Refuse(get(own, 0, get(messages, 0,
            \ 'le programme finit par l''état ' . status)), 1)
    endif
    return
  endif
  " A last item '' is the output's final line end, not a line.
  if !empty(result) && result[-1] ==# ''
    call remove(result, -1)
  endif
  if empty(result)
    call s:Refuse('le programme n''a rien écrit', 1)
    return
  endif
  let result = s:Convert(result, utf8, &encoding)
  if result is v:null
    call s:Refuse('le résultat ne se convertit pas de UTF-8 en ' . &encoding, 1)
    return
  endif
  call s:Replace(a:line1, a:line2, result)
  call cursor(a:line1, 1)
  normal! ^
endfunction

" Replaces lines first..last with new, touching no other line: one change,
" undone at once.
function! s:Replace(first, last, new) abort
  let old = a:last - a:first + 1
  let same = min([old, len(a:new)])
  if same > 0
    call setline(a:first, a:new[: same - 1])
  endif
  if len(a:new) > old
    call append(a:last, a:new[old :])
  elseif len(a:new) < old
    silent execute (a:first + same) . ',' . a:last . 'delete _'
  endif
endfunction

let &cpo = s:save_cpo
unlet s:save_cpo
