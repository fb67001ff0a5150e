' An operation line was selected in the sheet's grid: its template panel shows that line.
CtrlPosto.Clear
GbPosto.Carrega -1, DtPosto.Recordset("auto")
