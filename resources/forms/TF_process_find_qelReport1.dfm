object qelReport1: TqelReport
  EngineOptions.DoublePass = True
  IniFile = '\Software\Ostrel'
  PreviewOptions.Buttons = [pbPrint, pbLoad, pbSave, pbExport, pbZoom, pbFind, pbOutline, pbPageSetup, pbTools, pbEdit, pbNavigator, pbExportQuick]
  PrintOptions.Printer = '预设'
  ScriptLanguage = 'PascalScript'
  ScriptText.Strings = (
    'procedure Memo2OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo2.Text := ''外协加工查询单'';'
    'end;'
    ''
    'procedure Memo4OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo4.Text := ''图  号'';'
    'end;'
    ''
    'procedure Memo5OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo5.Text := ''名  称'';'
    'end;'
    ''
    'procedure Memo6OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo6.Text := ''加   工   内   容'';'
    'end;'
    ''
    'procedure Memo21OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo21.Text := ''第'';'
    'end;'
    ''
    'procedure Memo22OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo22.Text := ''页'';'
    'end;'
    ''
    'procedure Memo23OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo23.Text := ''共'';'
    'end;'
    ''
    'procedure Memo24OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo24.Text := ''页'';'
    'end;'
    ''
    'begin'
    ''
    'end.')
  Datasets = <
    item
      DataSetName = 'qelDBDataset1'
    end>
  object Page1: TqelReportPage
    Orientation = poLandscape
    PaperWidth = 297
    PaperHeight = 210
    PaperSize = 9
    LeftMargin = 10
    RightMargin = 10
    TopMargin = 10
    BottomMargin = 10
    PrintOnPreviousPage = True
    object PageHeader1: TqelPageHeader
      Height = 80
      Top = 18.89765
      object Memo2: TqelMemoView
        Left = 323
        Top = 4
        Width = 400
        Height = 34
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -24
        Font.Name = '宋体'
        Font.Style = [fsUnderline]
        ParentFont = False
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo2OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo3: TqelMemoView
        Left = 0
        Top = 50
        Width = 40
        Height = 26
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '序号')
      end
      object Memo4: TqelMemoView
        Left = 40
        Top = 50
        Width = 120
        Height = 26
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo4OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo5: TqelMemoView
        Left = 160
        Top = 50
        Width = 120
        Height = 26
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo5OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo6: TqelMemoView
        Left = 280
        Top = 50
        Width = 320
        Height = 26
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo6OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo7: TqelMemoView
        Left = 600
        Top = 50
        Width = 100
        Height = 26
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '下单日期')
      end
      object Memo8: TqelMemoView
        Left = 700
        Top = 50
        Width = 80
        Height = 26
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '单价')
      end
      object Memo9: TqelMemoView
        Left = 780
        Top = 50
        Width = 70
        Height = 26
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '数量')
      end
      object Memo10: TqelMemoView
        Left = 850
        Top = 50
        Width = 90
        Height = 26
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '总价')
      end
      object Memo11: TqelMemoView
        Left = 940
        Top = 50
        Width = 106
        Height = 26
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '备注')
      end
    end
    object MasterData1: TqelMasterData
      Height = 24
      Top = 130
      DataSetName = 'qelDBDataset1'
      object Memo12: TqelMemoView
        Left = 0
        Top = 0
        Width = 40
        Height = 24
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        WordWrap = False
        Memo.Strings = (
          '[Line#]')
      end
      object Memo13: TqelMemoView
        Left = 40
        Top = 0
        Width = 120
        Height = 24
        DataSetName = 'qelDBDataset1'
        DataField = '零件图号'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
        WordWrap = False
      end
      object Memo14: TqelMemoView
        Left = 160
        Top = 0
        Width = 120
        Height = 24
        DataSetName = 'qelDBDataset1'
        DataField = '零件名称'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
        WordWrap = False
      end
      object Memo15: TqelMemoView
        Left = 280
        Top = 0
        Width = 320
        Height = 24
        DataSetName = 'qelDBDataset1'
        DataField = '加工内容'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
        WordWrap = False
      end
      object Memo16: TqelMemoView
        Left = 600
        Top = 0
        Width = 100
        Height = 24
        DataSetName = 'qelDBDataset1'
        DataField = '发货日期'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        WordWrap = False
      end
      object Memo17: TqelMemoView
        Left = 700
        Top = 0
        Width = 80
        Height = 24
        DataSetName = 'qelDBDataset1'
        DataField = '单价'
        DisplayFormat.FormatStr = '%2.2f'
        DisplayFormat.Kind = fkNumeric
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haRight
        VAlign = vaCenter
        WordWrap = False
      end
      object Memo18: TqelMemoView
        Left = 780
        Top = 0
        Width = 70
        Height = 24
        DataSetName = 'qelDBDataset1'
        DataField = '数量'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haRight
        VAlign = vaCenter
        WordWrap = False
      end
      object Memo19: TqelMemoView
        Left = 850
        Top = 0
        Width = 90
        Height = 24
        DataSetName = 'qelDBDataset1'
        DataField = '总价'
        DisplayFormat.FormatStr = '%2.2f'
        DisplayFormat.Kind = fkNumeric
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haRight
        VAlign = vaCenter
        WordWrap = False
      end
      object Memo20: TqelMemoView
        Left = 940
        Top = 0
        Width = 106
        Height = 24
        DataSetName = 'qelDBDataset1'
        DataField = '备注'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        WordWrap = False
      end
    end
    object PageFooter1: TqelPageFooter
      Height = 30
      Top = 660
      object Memo21: TqelMemoView
        Left = 902
        Top = 4
        Width = 20
        Height = 20
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo21OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Page: TqelMemoView
        Left = 922
        Top = 4
        Width = 32
        Height = 20
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '[Page]')
      end
      object Memo22: TqelMemoView
        Left = 954
        Top = 4
        Width = 20
        Height = 20
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo22OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo23: TqelMemoView
        Left = 974
        Top = 4
        Width = 20
        Height = 20
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo23OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object TotalPages: TqelMemoView
        Left = 994
        Top = 4
        Width = 32
        Height = 20
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '[TotalPages]')
      end
      object Memo24: TqelMemoView
        Left = 1026
        Top = 4
        Width = 20
        Height = 20
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo24OnBeforePrint'
        Memo.Strings = (
          '')
      end
    end
  end
end
