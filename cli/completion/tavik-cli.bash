# bash completion for tavik-cli
