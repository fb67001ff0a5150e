' Times of a sequence generated from an operation line: setup, time per piece and the time of one
' piece with the setup shared by the position's quantity. A position of no pieces takes the time
' per piece alone.
Dim sequencia, quantidade, preparo, unitario, tempo
sequencia = CLng(Col(2))
quantidade = Zero(DadosADO.DBSeek("CadPos", "Quant", "Auto = (Select Posicao From CadSeq Where Auto = " & sequencia & ")"))
preparo = Zero(Item("Par2"))
unitario = CDbl(FormatNumber(Zero(Item("Par6")), 3, -1, 0, 0))
If quantidade = 0 Then
    tempo = unitario
Else
    tempo = CDbl(FormatNumber(preparo / quantidade + unitario, 3, -1, 0, 0))
End If
DadosADO.RemoveAll
DadosADO.Add "TempoPreparo", preparo
DadosADO.Add "TempoUnitario", unitario
DadosADO.Add "Tempo", tempo
DadosADO.Update "CadSeq", "Auto = " & sequencia

Function Zero(valor)
    If IsNumeric(valor) Then Zero = CDbl(valor) Else Zero = 0
End Function
