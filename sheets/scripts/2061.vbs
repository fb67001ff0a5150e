' A material item of the position was selected: its panel shows it, editable only while the
' service order is being programmed or produced.
Dim situacao
CtrlAgre.Clear
If IsNumeric(Text(0).Text) Then
    situacao = DadosADO.DBSeek("CadOS", "Situacao", "NrServ = " & CLng(Text(0).Text))
    If IsNumeric(situacao) Then
        GbAgre.Enabled = (CLng(situacao) = 0 Or CLng(situacao) = 1)
    Else
        GbAgre.Enabled = False
    End If
End If
If Not DtAgre.Recordset.EOF And Not DtAgre.Recordset.BOF Then
    GbAgre.Carrega -7, DtAgre.Recordset("auto")
End If
